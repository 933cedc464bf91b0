#pragma once
#include "Step.h"

#include <QList>
#include <QtGlobal>

// A heard transcript as a graph of steps over token positions 0 … nodes.
struct PreparedHeard {
    // One per lattice edge, in the lattice's order; the index is a step's identity.
    QList<Step> steps;
    // For each node 0 … nodes, the indices of the steps starting there, ascending.
    QList<QList<qint64>> outgoing;
    // The final node; equal to the number of heard tokens.
    qint64 nodes = 0;
    // Fewest and most keys on a complete path (a leading-ー step counts one more);
    // 0 when no path exists.
    qint64 shortest = 0;
    qint64 longest = 0;
    // Every complete reading has more than a third more keys than the longest answer.
    bool tooLong = false;
    // One single-token step per token position, for showing what was heard.
    QList<qint64> defaultPath;

    qint64 stepCount() const { return steps.size(); }

    friend bool operator==(const PreparedHeard&, const PreparedHeard&) = default;
};
