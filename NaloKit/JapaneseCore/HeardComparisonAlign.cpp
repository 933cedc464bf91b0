#include "HeardComparison.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

namespace HeardComparison {

namespace {

// Every cost goes through here, so an unreached entry stays unreached and is
// never added to.
inline qint64 plus(qint64 cost, qint64 amount)
{
    return cost == unreached ? unreached : cost + amount;
}

inline void addWork(qint64& work, qint64 amount)
{
    work = amount > std::numeric_limits<qint64>::max() - work ? std::numeric_limits<qint64>::max() : work + amount;
}

// Buffers reused by every step of one alignment.
struct Rows {
    std::vector<qint64> cur, next;
    std::vector<qint32> cells, nextCells;
};

// One heard key read into the row: `prev` → `row`. The diagonal and vertical
// candidates do not depend on each other, so they are chosen in a first pass; the
// horizontal one depends on the entry just written and is applied in a second.
// Both passes make the same choices as one pass taking, per entry, the vertical
// only if strictly below the diagonal and then the horizontal only if strictly
// below that. Only called on rows without unreached entries.
void readKey(const qint64* prev, const qint32* prevCells, qint64* row, qint32* cells, qsizetype c, quint64 heardKey,
             quint64 alternate, const quint64* expected, qint64 unitCost)
{
    for (qsizetype j = 0; j < c; ++j) {
        const quint64 e = expected[j];
        const bool same = e == heardKey || (alternate != 0 && e == alternate);
        const qint64 diagonal = prev[j] + (same ? 0 : unitCost);
        const qint64 vertical = prev[j + 1] + unitCost;  // the heard key is extra
        const bool down = vertical < diagonal;
        row[j + 1] = down ? vertical : diagonal;
        cells[j + 1] = down ? prevCells[j + 1] : prevCells[j];
    }
    row[0] = prev[0] + unitCost;
    cells[0] = prevCells[0];
    for (qsizetype j = 0; j < c; ++j) {
        const qint64 horizontal = row[j] + unitCost;  // e_j is missing
        if (horizontal < row[j + 1]) {
            row[j + 1] = horizontal;
            cells[j + 1] = cells[j];
        }
    }
}

// The same with every sum guarded, for a start row that holds unreached entries
// (the search never builds one; kept so that the sentinel is never added to).
void readKeyGuarded(const qint64* prev, const qint32* prevCells, qint64* row, qint32* cells, qsizetype c,
                    quint64 heardKey, quint64 alternate, const quint64* expected, qint64 unitCost)
{
    row[0] = plus(prev[0], unitCost);
    cells[0] = prevCells[0];
    for (qsizetype j = 0; j < c; ++j) {
        const quint64 e = expected[j];
        const qint64 substitution = (e == heardKey || (alternate != 0 && e == alternate)) ? 0 : unitCost;
        qint64 best = plus(prev[j], substitution);
        qint32 origin = prevCells[j];
        const qint64 vertical = plus(prev[j + 1], unitCost);
        if (vertical < best) {
            best = vertical;
            origin = prevCells[j + 1];
        }
        const qint64 horizontal = plus(row[j], unitCost);
        if (horizontal < best) {
            best = horizontal;
            origin = cells[j];
        }
        row[j + 1] = best;
        cells[j + 1] = origin;
    }
}

// Reads `count` heard keys from the start row into rows.cur / rows.cells.
void readStep(const qint64* start, qsizetype c, const quint64* keys, qsizetype count, quint64 alternate,
              const quint64* expected, qint64 unitCost, qint64 perKeyCost, qint64& work, Rows& rows)
{
    const size_t width = size_t(c + 1);
    rows.cur.assign(start, start + width);
    rows.cells.resize(width);
    std::iota(rows.cells.begin(), rows.cells.end(), 0);
    rows.next.resize(width);
    rows.nextCells.resize(width);
    const bool reached = std::find(start, start + width, unreached) == start + width;

    for (qsizetype i = 0; i < count; ++i) {
        const quint64 alt = i == 0 ? alternate : 0;
        if (reached)
            readKey(rows.cur.data(), rows.cells.data(), rows.next.data(), rows.nextCells.data(), c, keys[i], alt,
                    expected, unitCost);
        else
            readKeyGuarded(rows.cur.data(), rows.cells.data(), rows.next.data(), rows.nextCells.data(), c, keys[i], alt,
                           expected, unitCost);
        std::swap(rows.cur, rows.next);
        std::swap(rows.cells, rows.nextCells);
    }

    addWork(work, std::max<qint64>(count, 1) * qint64(width));
    const qint64 adjustment = 1 - perKeyCost * qint64(count);
    for (qint64& cost : rows.cur)
        cost = plus(cost, adjustment);
}

struct NodeContext {
    Context context;
    std::vector<qint64> row;
    std::vector<Back> back;
};

}

AlignedRow alignStep(const QList<qint64>& row, const QList<quint64>& keys, quint64 alternate,
                     const QList<quint64>& expected, qint64 unitCost, qint64& work, qint64 perKeyCost)
{
    Rows rows;
    readStep(row.constData(), expected.size(), keys.constData(), keys.size(), alternate, expected.constData(), unitCost,
             perKeyCost, work, rows);
    return {QList<qint64>(rows.cur.begin(), rows.cur.end()), QList<qint32>(rows.cells.begin(), rows.cells.end())};
}

Alignment align(const QList<quint64>& expected, const PreparedHeard& heard, bool overBudget, WorkBudget& budget)
{
    const qsizetype c = expected.size();
    const size_t width = size_t(c + 1);
    const qint64 last = std::max<qint64>(heard.nodes, 0);

    std::vector<std::vector<NodeContext>> nodes(size_t(last + 1));
    {
        NodeContext start{Context{}, std::vector<qint64>(width), std::vector<Back>(width)};
        for (size_t j = 0; j < width; ++j)
            start.row[j] = qint64(j) * unit;
        nodes[0].push_back(std::move(start));
    }

    Rows rows;
    qint64 work = 0;
    std::vector<qint64> minimum(width);
    std::vector<qint32> minimumContext(width);

    const auto deliver = [&](qint64 to, const Context& next, auto&& backOf) {
        std::vector<NodeContext>& there = nodes[size_t(to)];
        auto it = std::find_if(there.begin(), there.end(), [&](const NodeContext& x) { return x.context == next; });
        if (it == there.end()) {
            there.push_back(NodeContext{next, std::vector<qint64>(width, unreached), std::vector<Back>(width)});
            it = there.end() - 1;
        }
        for (size_t k = 0; k < width; ++k) {
            if (rows.cur[k] < it->row[k]) {  // strictly lower: the first delivery wins a tie
                it->row[k] = rows.cur[k];
                it->back[k] = backOf(k);
            }
        }
    };

    for (qint64 n = 0; n < last; ++n) {
        const std::vector<NodeContext>& here = nodes[size_t(n)];
        if (here.empty() || n >= heard.outgoing.size()) continue;

        // The elementwise best row over the node's contexts (earliest on ties),
        // the start of every step whose reading does not depend on the context.
        for (size_t k = 0; k < width; ++k) {
            minimum[k] = here[0].row[k];
            minimumContext[k] = 0;
            for (size_t x = 1; x < here.size(); ++x) {
                if (here[x].row[k] < minimum[k]) {
                    minimum[k] = here[x].row[k];
                    minimumContext[k] = qint32(x);
                }
            }
        }

        for (const qint64 s : heard.outgoing[n]) {
            const Step& step = heard.steps[s];
            if (overBudget && !step.base) continue;
            if (step.lead != Step::Lead::plain || step.silent) {
                for (size_t x = 0; x < here.size(); ++x) {
                    const StepReading reading = stepKeys(step, here[x].context);
                    readStep(here[x].row.data(), c, reading.keys.constData(), reading.keys.size(), reading.alternate,
                             expected.constData(), unit, perKey, work, rows);
                    deliver(step.to, reading.next, [&](size_t k) { return Back{qint32(s), qint32(x), rows.cells[k]}; });
                }
            } else {
                readStep(minimum.data(), c, step.keys.constData(), step.keys.size(), 0, expected.constData(), unit,
                         perKey, work, rows);
                deliver(step.to, Context{step.foldAfter, step.longAfter}, [&](size_t k) {
                    return Back{qint32(s), minimumContext[size_t(rows.cells[k])], rows.cells[k]};
                });
            }
        }
    }
    budget.charge(work);

    const std::vector<NodeContext>& arrivals = nodes[size_t(last)];
    if (arrivals.empty()) return {c, {}};  // the lattice always reaches its last node; kept for safety
    size_t chosen = 0;
    for (size_t x = 1; x < arrivals.size(); ++x)
        if (arrivals[x].row[size_t(c)] < arrivals[chosen].row[size_t(c)]) chosen = x;

    Alignment result;
    result.cost = (arrivals[chosen].row[size_t(c)] + (unit >> 1)) >> 40;

    qint64 node = last;
    size_t context = chosen;
    qint32 cell = qint32(c);
    while (node > 0) {
        const Back back = nodes[size_t(node)][context].back[size_t(cell)];
        if (back.step < 0) break;
        const qint64 from = heard.steps[back.step].from;
        result.path.append(PathEntry{back.step, nodes[size_t(from)][size_t(back.context)].context});
        node = from;
        context = size_t(back.context);
        cell = back.cell;
    }
    std::reverse(result.path.begin(), result.path.end());
    return result;
}

}
