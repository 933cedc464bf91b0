/*
 * Checks the manifests that AudioManifest and VoiceBases write for a course. The cases are an
 * empty course, the small course against its golden files, two separate loads that must give the
 * same bytes, and a line by a speaker outside the cast. Each course is built by courseFrom, so a
 * course that fails to decode fails the test before any manifest is compared.
 */
#include "AudioManifest.h"
#include "MultiReading.h"
#include "ToolTestSupport.h"
#include "VoiceBases.h"

namespace {

Course emptyCourse()
{
    // Every key the decoder reads is present, the onboarding included, but the cast is empty, so
    // none of the onboarding lines has a speaker in the cast.
    return courseFrom(jsonOf(R"({"version":1,"cast":[],"phrases":[],"units":[],"onboarding":{
        "welcome":{"id":"w","speaker":"x","text":"","translation":""},"orderPhraseID":"","answerPhraseID":"",
        "ask":{"id":"a","speaker":"x","text":"","translation":""},"served":{"id":"s","speaker":"x","text":"","translation":""}}})"));
}

TEST(Manifests, OfACourseWithoutClipsOrWords)
{
    EXPECT_EQ(Json::parse(AudioManifest::json(emptyCourse())).value(), QJsonValue(QJsonArray()));
    const QJsonObject voice = Json::parse(VoiceBases::manifest(emptyCourse())).value().toObject();
    EXPECT_EQ(voice.value(u"course").toObject(), QJsonObject());
    // The multi object keeps one entry per MultiReading table row even when the course has no
    // words at all.
    EXPECT_EQ(voice.value(u"multi").toObject().size(), MultiReading::table().size());
}

TEST(Manifests, OfTheSmallCourseMatchTheGoldenFiles)
{
    const Course course = courseFrom(smallCourseJson());
    EXPECT_EQ(AudioManifest::json(course), readFile(dataPath("small-course/audio-manifest.json")));
    EXPECT_EQ(VoiceBases::manifest(course), readFile(dataPath("small-course/voice-manifest.json")));
    EXPECT_TRUE(VoiceBases::manifest(course).endsWith("}\n"));
}

TEST(Manifests, AreTheSameBytesEveryRun)
{
    const Course a = courseFrom(smallCourseJson());
    const Course b = courseFrom(smallCourseJson());
    EXPECT_EQ(AudioManifest::json(a), AudioManifest::json(b));
    EXPECT_EQ(VoiceBases::manifest(a), VoiceBases::manifest(b));
}

TEST(Manifests, GiveNoClipToASpeakerOutsideTheCast)
{
    const Course course = courseFrom(
        edited(smallCourseJson(), {"units", "0", "lessons", "0", "listen", "0", "speaker"}, jsonText("nobody")));
    const QByteArray manifest = AudioManifest::json(course);
    // The first listen line now has the speaker nobody, so its clip u1-l1-1 is dropped while the
    // next line's clip stays.
    EXPECT_FALSE(manifest.contains("\"u1-l1-1\""));
    EXPECT_TRUE(manifest.contains("\"u1-l1-2\""));
}

}
