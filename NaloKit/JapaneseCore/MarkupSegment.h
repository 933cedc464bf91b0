#pragma once
#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <functional>
#include <utility>

// One piece of a markup word: text read as written, a ruby group (written form
// with its hiragana reading), or text without any reading (lenient reader only).
struct MarkupSegment {
    // The order of the cases is part of the hash.
    enum class Kind : quint8 { kana = 0, ruby = 1, bare = 2 };

    Kind kind = Kind::kana;
    // The kana text, the bare text, or the base of a ruby group.
    QString text;
    // The hiragana reading of a ruby group; always empty for the other cases.
    QString reading;

    static MarkupSegment kana(QString text) { return {Kind::kana, std::move(text), {}}; }
    static MarkupSegment ruby(QString base, QString reading)
    {
        return {Kind::ruby, std::move(base), std::move(reading)};
    }
    static MarkupSegment bare(QString text) { return {Kind::bare, std::move(text), {}}; }

    bool isKana() const { return kind == Kind::kana; }
    bool isRuby() const { return kind == Kind::ruby; }
    bool isBare() const { return kind == Kind::bare; }
    // The written form of a ruby group (the same field as `text`).
    const QString& base() const { return text; }

    friend bool operator==(const MarkupSegment&, const MarkupSegment&) = default;
};

// Feeds the case number, then the text (and, for a ruby group, the reading).
size_t qHash(const MarkupSegment& segment, size_t seed = 0) noexcept;

template <>
struct std::hash<MarkupSegment> {
    size_t operator()(const MarkupSegment& segment) const noexcept { return qHash(segment); }
};
