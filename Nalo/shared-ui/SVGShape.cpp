/*
 * Turns SVG path data into a QPainterPath and paints it filled in one color, stretched from its
 * design box to the item's size. PathReader splits the text into grapheme clusters and hands
 * parse() command letters and numbers one at a time. parse() carries the pen position, subpath
 * start and last cubic control point from command to command, and it stops at the first thing it
 * cannot read. path() scales the result. paint() calls path() on each repaint, which a setter
 * requests only when its value really changes.
 */
#include "SVGShape.h"

#include "Unicode.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <optional>

namespace {

// A decimal floating-point number as a whole: sign, digits with at most one point
// (at least one digit), and an exponent with digits.
bool isDecimalNumber(const QString& text)
{
    // Runs on what number() gathered, so a lone sign, a bare point or an exponent with no digits
    // ("-", ".", "1e") gives no number. Only ASCII 0–9 pass, whatever isDigit let through.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return pattern.match(text).hasMatch();
}

// Reads path data character by character; a character is a grapheme cluster, judged
// by its first scalar.
class PathReader {
public:
    // A letter with a combining mark stays one character here, and parse() refuses it as a command
    // because it is more than one code unit.
    explicit PathReader(const QString& d) : m_characters(Unicode::graphemes(d)) {}

    void skipSeparators()
    {
        while (m_index < m_characters.size() && isSeparator(m_characters[m_index]))
            ++m_index;
    }

    // The command letter at the read index after separators, not consumed.
    std::optional<QString> peekCommand()
    {
        skipSeparators();
        if (m_index >= m_characters.size()) return std::nullopt;
        const QString& c = m_characters[m_index];
        // e and E are left out because number() reads them as exponents. Any other alphabetic
        // character is offered, and parse() decides whether it knows it.
        if (c == u"e" || c == u"E" || !Unicode::isAlphabetic(first(c))) return std::nullopt;
        return c;
    }

    void consume() { ++m_index; }

    // Looks ahead without moving the index; only spaces and commas are skipped, and a sign or
    // point counts as the start of a number.
    bool numberFollows() const
    {
        qsizetype i = m_index;
        while (i < m_characters.size() && (m_characters[i] == u" " || m_characters[i] == u","))
            ++i;
        if (i >= m_characters.size()) return false;
        const QString& c = m_characters[i];
        return isDigit(c) || c == u"-" || c == u"." || c == u"+";
    }

    // Takes as many characters as one number can hold, so "10-5" reads 10 and then -5. "0.5.5"
    // reads 0.5 and then .5, since a second point ends a number. A failed read leaves its
    // characters consumed.
    std::optional<double> number()
    {
        skipSeparators();
        QString buffer;
        if (m_index < m_characters.size() && (m_characters[m_index] == u"-" || m_characters[m_index] == u"+"))
            buffer += m_characters[m_index++];
        bool point = false;
        while (m_index < m_characters.size()) {
            const QString& c = m_characters[m_index];
            if (isDigit(c)) {
                buffer += c;
                ++m_index;
            } else if (c == u"." && !point) {
                point = true;
                buffer += c;
                ++m_index;
            } else if (c == u"e" || c == u"E") {
                buffer += c;
                ++m_index;
                if (m_index < m_characters.size() && (m_characters[m_index] == u"-" || m_characters[m_index] == u"+"))
                    buffer += m_characters[m_index++];
            } else {
                break;
            }
        }
        if (!isDecimalNumber(buffer)) return std::nullopt;
        return buffer.toDouble();
    }

    // `count` numbers, or none when any of them fails.
    template <std::size_t count>
    std::optional<std::array<double, count>> numbers()
    {
        std::array<double, count> values{};
        for (double& value : values) {
            const auto read = number();
            if (!read) return std::nullopt;
            value = *read;
        }
        return values;
    }

private:
    static char32_t first(const QString& c) { return Unicode::scalars(c).front(); }
    static bool isSeparator(const QString& c) { return c == u" " || c == u"," || c == u"\n" || c == u"\t"; }
    static bool isDigit(const QString& c) { return Unicode::isDecimalDigit(first(c)); }

    QStringList m_characters;
    qsizetype m_index = 0;
};

}

SVGShape::SVGShape(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QPainterPath SVGShape::parse(const QString& d)
{
    QPainterPath path;
    // Shapes are filled by the non-zero rule, as the drawings were designed.
    path.setFillRule(Qt::WindingFill);
    PathReader reader(d);
    QChar command = u'M';
    bool relative = false;
    QPointF current;
    QPointF start;
    QPointF lastControl;
    bool lastWasCubic = false;

    // Each pass consumes a letter or at least one number, or returns, so the loop ends. Without a
    // letter the last command repeats: "M0 0 10 0 10 10" draws two lines. Data opening with bare
    // numbers is read as a move.
    for (;;) {
        if (const auto letter = reader.peekCommand()) {
            // A letter longer than one code unit becomes '?', and the switch's default ends the
            // path there.
            command = letter->size() == 1 ? letter->front() : QChar(u'?');
            relative = letter->size() == 1 && command.isLower();
            reader.consume();
        } else if (command.toUpper() == u'Z' || !reader.numberFollows()) {
            // A close takes no numbers, so numbers after it cannot repeat it.
            return path;
        }
        // Relative coordinates count from the pen as it stood when the command began, fixed before
        // the command moves it.
        const QPointF origin = relative ? current : QPointF();
        const auto point = [&origin](double x, double y) { return origin + QPointF(x, y); };
        bool cubic = false;
        switch (command.toUpper().unicode()) {
        case u'M': {
            const auto n = reader.numbers<2>();
            if (!n) return path;
            current = start = point((*n)[0], (*n)[1]);
            path.moveTo(current);
            // Numbers after a move draw lines, relative when the move was.
            command = relative ? u'l' : u'L';
            break;
        }
        case u'L': {
            const auto n = reader.numbers<2>();
            if (!n) return path;
            current = point((*n)[0], (*n)[1]);
            path.lineTo(current);
            break;
        }
        case u'H': {
            const auto n = reader.numbers<1>();
            if (!n) return path;
            // The absolute form has a zero origin; the relative one starts from the pen, so "h5"
            // with the pen at x 10 reaches 15.
            current = QPointF((*n)[0] + origin.x(), current.y());
            path.lineTo(current);
            break;
        }
        case u'V': {
            const auto n = reader.numbers<1>();
            if (!n) return path;
            current = QPointF(current.x(), (*n)[0] + origin.y());
            path.lineTo(current);
            break;
        }
        case u'C': {
            const auto n = reader.numbers<6>();
            if (!n) return path;
            const QPointF c1 = point((*n)[0], (*n)[1]);
            lastControl = point((*n)[2], (*n)[3]);
            current = point((*n)[4], (*n)[5]);
            path.cubicTo(c1, lastControl, current);
            cubic = true;
            break;
        }
        case u'S': {
            const auto n = reader.numbers<4>();
            if (!n) return path;
            // Reflects the last cubic's second control through the pen: pen (10,10) and control
            // (8,6) give (12,14). After anything but C or S, Q included, the first control is the
            // pen.
            const QPointF c1 = lastWasCubic ? 2 * current - lastControl : current;
            lastControl = point((*n)[0], (*n)[1]);
            current = point((*n)[2], (*n)[3]);
            path.cubicTo(c1, lastControl, current);
            cubic = true;
            break;
        }
        case u'Q': {
            const auto n = reader.numbers<4>();
            if (!n) return path;
            const QPointF control = point((*n)[0], (*n)[1]);
            current = point((*n)[2], (*n)[3]);
            path.quadTo(control, current);
            break;
        }
        // The pen returns to the subpath start, so a relative command after Z counts from there.
        case u'Z':
            path.closeSubpath();
            current = start;
            break;
        default:
            return path;
        }
        lastWasCubic = cubic;
    }
}

QPainterPath SVGShape::path(const QString& d, QSizeF viewBox, const QRectF& rect)
{
    // Guards the division below. A 24×24 box drawn in a 48×36 rectangle scales x by 2 and y by
    // 1.5.
    if (viewBox.width() <= 0 || viewBox.height() <= 0) return {};
    QTransform scale;
    scale.scale(rect.width() / viewBox.width(), rect.height() / viewBox.height());
    return scale.map(parse(d));
}

void SVGShape::setD(const QString& d)
{
    // Equal values return early, so setting the same value neither signals nor repaints.
    if (m_d == d) return;
    m_d = d;
    emit dChanged();
    update();
}

void SVGShape::setViewBox(QSizeF viewBox)
{
    if (m_viewBox == viewBox) return;
    m_viewBox = viewBox;
    emit viewBoxChanged();
    update();
}

void SVGShape::setColor(const QColor& color)
{
    if (m_color == color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void SVGShape::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path(m_d, m_viewBox, QRectF(QPointF(), size())), m_color);
}
