#include "RestingEnd.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The end of a rest is told to the minute in every locale, also in those whose short
// time format carries seconds.
TEST(RestingEndClock, WritesTheLocalesShortTimeWithoutSeconds)
{
    const QLocale before;
    const struct {
        QLocale locale;
        const char* expected;
    } cases[] = {
        {QLocale::c(), "09:05"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "9:05\u202fAM"},
        {QLocale(QLocale::German, QLocale::Germany), "09:05"},
        {QLocale(QLocale::Japanese, QLocale::Japan), "9:05"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        const QString written = RestingEnd::clock(QTime(9, 5, 42));
        EXPECT_FALSE(written.contains(u"42")) << c.locale.name().toStdString();
        // Some locales' data differ in their spaces between ICU versions: compare the digits and letters.
        QString expected = QString::fromUtf8(c.expected);
        expected.remove(QChar(0x202f)).remove(u' ');
        EXPECT_EQ(QString(written).remove(QChar(0x202f)).remove(u' ').toStdString(), expected.toStdString())
            << c.locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

}
