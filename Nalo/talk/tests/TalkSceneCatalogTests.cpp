// The Talk scene catalog, on its own and against the course that ships with it: the
// partners, the phrases prepared before each scene and the units that open them live
// in the course files, and the catalog must name them exactly.
#include "Course.h"
#include "CourseBundle.h"
#include "CourseLoader.h"
#include "JapaneseNumbers.h"
#include "Markup.h"
#include "TalkSceneInfo.h"
#include "TestData.h"
#include "Unicode.h"

#include <QDir>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Short name for the shared catalog, returned by reference without a copy.
const QList<TalkSceneInfo>& catalog()
{
    return TalkSceneInfo::catalog();
}

// Finds a scene by projecting onto its id. Returns a copy, or nullopt when no scene has that id,
// as the karaoke lookup below relies on.
std::optional<TalkSceneInfo> scene(const QString& id)
{
    const auto found = std::ranges::find(catalog(), id, &TalkSceneInfo::id);
    if (found == catalog().end()) return std::nullopt;
    return *found;
}

// Scene i closes unit i+1, so the list order is unit order. Every scene has four goals, a
// twelve-turn limit and at least four phrases.
TEST(TalkSceneCatalog, HoldsTwelveScenesOnePerUnitInUnitOrder)
{
    ASSERT_EQ(catalog().size(), 12);
    QSet<QString> ids;
    for (qsizetype i = 0; i < catalog().size(); ++i) {
        const TalkSceneInfo& info = catalog().at(i);
        SCOPED_TRACE(info.id.toStdString());
        EXPECT_EQ(info.unitNumber, i + 1);
        EXPECT_EQ(info.goals.size(), 4);
        EXPECT_EQ(info.maxTurns, 12);
        EXPECT_FALSE(info.title.isEmpty());
        EXPECT_FALSE(info.castID.isEmpty());
        EXPECT_FALSE(info.partnerName.isEmpty());
        EXPECT_GE(info.phraseIDs.size(), 4);
        ids.insert(info.id);
        QSet<QString> goalIDs;
        for (const TalkSceneInfo::Goal& goal : info.goals)
            goalIDs.insert(goal.id);
        // The set is smaller than the list exactly when some goal id repeats within the scene.
        EXPECT_EQ(goalIDs.size(), info.goals.size()) << "goal ids repeat within the scene";
    }
    // The same rule applies across scenes: every scene id is distinct.
    EXPECT_EQ(ids.size(), catalog().size());
    EXPECT_EQ(catalog().first().id, QStringLiteral("hello"));
    EXPECT_EQ(catalog().last().id, QStringLiteral("hotel"));
}

TEST(TalkSceneCatalog, OnlyFriendsIsCasual)
{
    // Politeness is set for every scene except the friends scene.
    for (const TalkSceneInfo& info : catalog())
        EXPECT_EQ(info.polite, info.id != QStringLiteral("friends")) << info.id.toStdString();
    EXPECT_EQ(scene(QStringLiteral("friends"))->fallback.japanese,
              QStringLiteral("ごめん、 もう {一回|いっかい} {言|い}って？"));
}

TEST(TalkSceneCatalog, SharesGoalIdsAcrossScenesAndOnePartnerBetweenMeetAndTime)
{
    // A missing scene gives false rather than dereferencing an empty optional, so a wrong scene id
    // fails the expectation.
    const auto hasGoal = [](const char* sceneID, const char* goalID) {
        const auto info = scene(QString::fromUtf8(sceneID));
        return info && std::ranges::any_of(info->goals, [&](const auto& goal) {
                   return goal.id == QString::fromUtf8(goalID);
               });
    };
    for (const char* id : {"numbers", "konbini", "around"})
        EXPECT_TRUE(hasGoal(id, "pay")) << id;
    EXPECT_TRUE(hasGoal("meet", "name"));
    EXPECT_TRUE(hasGoal("hotel", "name"));
    EXPECT_TRUE(hasGoal("around", "where"));
    EXPECT_TRUE(hasGoal("time", "where"));
    // The meeting and time scenes share one partner.
    EXPECT_EQ(scene(QStringLiteral("meet"))->castID, scene(QStringLiteral("time"))->castID);
    EXPECT_FALSE(scene(QStringLiteral("karaoke")).has_value());
}

TEST(TalkSceneCatalog, WritesOpeningAndFallbackLinesAsCourseMarkup)
{
    // Both the opening line and the fallback line of each scene must parse as course markup and
    // carry an English line.
    for (const TalkSceneInfo& info : catalog())
        for (const TalkLine& line : {info.opening, info.fallback}) {
            SCOPED_TRACE(info.id.toStdString() + ": " + line.japanese.toStdString());
            const auto parsed = Markup::parse(line.japanese);
            ASSERT_TRUE(parsed.has_value()) << parsed.error().reason.toStdString();
            EXPECT_FALSE(line.english.isEmpty());
            // For each ruby segment whose base holds a decimal digit, the written reading must be
            // one of the readings JapaneseNumbers gives for that base.
            for (const MarkupWord& word : parsed->words)
                for (const MarkupSegment& segment : word.segments)
                    if (segment.isRuby()
                        && std::ranges::any_of(Unicode::scalars(segment.base()), Unicode::isDecimalDigit)) {
                        EXPECT_TRUE(JapaneseNumbers::readings(segment.base()).contains(segment.reading));
                    }
        }
}

// The catalog against the shipped course.
class TalkCatalogAndCourse : public ::testing::Test {
protected:
    // The bundle is loaded once for the whole suite. On failure the message is stored, so each
    // test's SetUp can report it instead of reading an empty optional.
    static void SetUpTestSuite()
    {
        // The source bundle, beside this folder's tests (whose data folder need not exist).
        const QString bundle = QDir::cleanPath(
            TestData::folder() + QStringLiteral("/../../../../NaloKit/NaloCourse/NaloKit_NaloCourse.bundle"));
        auto loaded = CourseLoader::load(CourseBundle{bundle});
        if (loaded)
            s_course.emplace(*loaded);
        else
            s_loadError = CourseLoader::message(loaded.error());
    }
    static void TearDownTestSuite() { s_course.reset(); }
    // An ASSERT in SetUp stops the test body, so course() is only reached when the course loaded.
    void SetUp() override { ASSERT_TRUE(s_course.has_value()) << s_loadError.toStdString(); }

    static const Course& course() { return *s_course; }

    // Returns a pointer into the loaded course, or nullptr when no unit has that number.
    static const Unit* unit(qint64 number)
    {
        const auto found = std::ranges::find(course().units(), number, &Unit::number);
        return found == course().units().end() ? nullptr : &*found;
    }

    // True when the cast member speaks any listening line or is the partner in any your-turn step
    // of the lesson.
    static bool speaksIn(const Lesson& lesson, const QString& castID)
    {
        return std::ranges::any_of(lesson.listen, [&](const Line& line) { return line.speaker == castID; })
               || std::ranges::any_of(lesson.yourTurn,
                                      [&](const ExchangeStep& step) { return step.partner.speaker == castID; });
    }

    // Static inline members shared by every test of the suite; TearDownTestSuite resets the
    // course.
    static inline std::optional<Course> s_course;
    static inline QString s_loadError;
};

TEST_F(TalkCatalogAndCourse, CastsEveryPartnerUnderTheNameTheCatalogShows)
{
    for (const TalkSceneInfo& info : catalog()) {
        const auto partner = course().speaker(info.castID);
        ASSERT_TRUE(partner.has_value()) << info.id.toStdString() << " " << info.castID.toStdString();
        EXPECT_EQ(partner->name, info.partnerName) << info.id.toStdString();
        // Ten partners go by family name with -san, the barista and the friend by given name.
        const bool givenName = info.id == QStringLiteral("cafe") || info.id == QStringLiteral("friends");
        EXPECT_EQ(info.partnerName.endsWith(QStringLiteral("-san")), !givenName) << info.id.toStdString();
        // The cast id is the lowercased partner name, with the four characters of "-san" cut off
        // for family names. For example, "Abc-san" becomes "abc".
        EXPECT_EQ(info.castID, givenName ? info.partnerName.toLower() : info.partnerName.chopped(4).toLower());
    }
}

TEST_F(TalkCatalogAndCourse, TeachesEveryScenePhraseInTheUnitTheSceneCloses)
{
    for (const TalkSceneInfo& info : catalog()) {
        SCOPED_TRACE(info.id.toStdString());
        // The unit a scene closes is the unit whose number the scene carries.
        const Unit* closed = unit(info.unitNumber);
        ASSERT_NE(closed, nullptr) << "no unit " << info.unitNumber;
        for (const QString& id : info.phraseIDs) {
            EXPECT_TRUE(course().phrase(id).has_value()) << id.toStdString();
            const bool taught =
                std::ranges::any_of(closed->lessons, [&](const Lesson& lesson) { return lesson.sayIt.contains(id); });
            EXPECT_TRUE(taught) << id.toStdString() << " is said in no lesson of unit " << info.unitNumber;
        }
    }
}

TEST_F(TalkCatalogAndCourse, EndsEachUnitOnAConversationWithItsScenePartner)
{
    // The last lesson rehearses the scene: every exchange of its your-turn step is with
    // the partner the learner is about to talk to, and it says some of the scene's phrases.
    for (const TalkSceneInfo& info : catalog()) {
        SCOPED_TRACE(info.id.toStdString());
        const Unit* closed = unit(info.unitNumber);
        ASSERT_NE(closed, nullptr);
        ASSERT_FALSE(closed->lessons.isEmpty());
        // The rehearsal is the unit's last lesson in list order.
        const Lesson& last = closed->lessons.last();
        ASSERT_FALSE(last.yourTurn.isEmpty());
        for (const ExchangeStep& step : last.yourTurn)
            EXPECT_EQ(step.partner.speaker, info.castID) << step.partner.id.toStdString();
        EXPECT_TRUE(std::ranges::any_of(last.sayIt, [&](const QString& id) { return info.phraseIDs.contains(id); }))
            << last.id.toStdString();
    }
}

TEST_F(TalkCatalogAndCourse, SetsEachSceneWhereItsPartnerSpeaks)
{
    for (const TalkSceneInfo& info : catalog()) {
        const Unit* closed = unit(info.unitNumber);
        ASSERT_NE(closed, nullptr) << info.id.toStdString();
        SCOPED_TRACE(info.id.toStdString());
        QSet<QString> places;
        for (const Lesson& lesson : closed->lessons)
            if (speaksIn(lesson, info.castID)) places.insert(lesson.place.value_or(closed->place.value_or(QString())));
        // One place for all the partner's lessons: the scene is pictured there.
        EXPECT_EQ(places.size(), 1);
        // An empty string in the set means some lesson of the partner had no place at all.
        EXPECT_FALSE(places.contains(QString()));
    }
}

TEST_F(TalkCatalogAndCourse, NamesTheLearnerInTheMeetingAndHotelPhrases)
{
    // The persona gives their full name in unit 2 and books the hotel under the family name.
    const auto meet = scene(QStringLiteral("meet"));
    // The meeting scene's phrase id is built from its cast id in the pattern p-<castID>-san-wa.
    EXPECT_TRUE(meet->phraseIDs.contains(QStringLiteral("p-") + meet->castID + QStringLiteral("-san-wa")));
    const auto persona = course().speaker(QStringLiteral("alex"));
    ASSERT_TRUE(persona.has_value());
    // section(' ', -1) takes the last space-separated word of the persona's name. That word,
    // lowercased, forms the hotel reservation phrase id.
    const QString familyName = persona->name.section(QLatin1Char(' '), -1).toLower();
    EXPECT_TRUE(scene(QStringLiteral("hotel"))->phraseIDs.contains(QStringLiteral("p-yoyaku-") + familyName));
    const auto introduction = course().phrase(QStringLiteral("p-alex-moreno-desu"));
    ASSERT_TRUE(introduction.has_value());
    EXPECT_TRUE(introduction->text.contains(QStringLiteral("モレノ")));

    // Review keeps the two wordings of the reservation line from standing against each
    // other, so both must name the persona, in Japanese and in English.
    for (const char* id : {"p-yoyaku-moreno", "p-moreno-de-yoyaku"}) {
        const auto reservation = course().phrase(QString::fromUtf8(id));
        ASSERT_TRUE(reservation.has_value()) << id;
        EXPECT_TRUE(reservation->text.contains(QStringLiteral("モレノ"))) << id;
        EXPECT_TRUE(reservation->text.contains(QStringLiteral("{予約|よやく}"))) << id;
        EXPECT_TRUE(reservation->translation.contains(QStringLiteral("Moreno"))) << id;
    }
}

}
