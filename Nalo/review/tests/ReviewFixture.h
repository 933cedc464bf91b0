/*
 * Shared setup for the review tests: a generated course, and a fixture that builds an AppModel on
 * a test scheduler, in-memory defaults, a temporary directory for progress and takes, and a clock
 * the test sets. The model is made on the first call to `app()` and takes `course` at that moment,
 * so a test that changes `course` must do so before anything reaches the model. `due()` writes a
 * wrong grade at `start` for one item through the model's progress. `session()` then builds a
 * ReviewSession over that model, and `card()` reads a review card back from the model's deck.
 */
#pragma once
#include "AppModel.h"
#include "AudioSession.h"
#include "FakeAudioSink.h"
#include "MemoryUserDefaults.h"
#include "ReviewSession.h"
#include "TakeStore.h"
#include "TestScheduler.h"

#include "TestApplication.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

// Pads to two digits: 5 gives "p05" and 12 gives "p12".
inline QString phraseName(int number)
{
    return QStringLiteral("p%1").arg(number, 2, 10, QLatin1Char('0'));
}

inline Phrase reviewPhrase(const QString& id, const QString& translation)
{
    // Every review phrase has the same text; only the id and the translation differ.
    return Phrase{id, QStringLiteral("{本|ほん}です。"), translation, std::nullopt, {}};
}

// Phrases p01 … pNN meaning "meaning 1" … and two units of two lessons: unit one says
// p01-p04 and answers a prompt with p05, unit two says the rest. Unit two opens once
// unit one's lessons are complete.
inline Course reviewCourse(int phraseCount = 12)
{
    // Translations run "word1 sense", "word2 sense" and so on, one per phrase number.
    QList<Phrase> phrases;
    for (int i = 1; i <= phraseCount; ++i)
        phrases.append(reviewPhrase(phraseName(i), QStringLiteral("word%1 sense").arg(i)));
    // Makes a lesson from its id, the phrases said in it, and the prompts of its "make it yours"
    // part.
    const auto lesson = [](const QString& id, QStringList sayIt, QList<Prompt> prompts) {
        Lesson made;
        made.id = id;
        made.sayIt = std::move(sayIt);
        made.makeItYours = std::move(prompts);
        return made;
    };
    // `rest` runs from p06 to `phraseCount`; with the default twelve that is p06 to p12. A count
    // below 6 leaves unit two's lesson empty.
    QStringList rest;
    for (int i = 6; i <= phraseCount; ++i)
        rest.append(phraseName(i));
    // p01 appears in both lessons of unit one, and p05 is reached only as the answer to the prompt
    // in l1.
    Unit one{QStringLiteral("u1"),
             1,
             {},
             {},
             std::nullopt,
             {lesson(QStringLiteral("l1"), {phraseName(1), phraseName(2)},
                     {Prompt{QStringLiteral("c1"), {}, phraseName(5), {}}}),
              lesson(QStringLiteral("l2"), {phraseName(3), phraseName(4), phraseName(1)}, {})}};
    Unit two{QStringLiteral("u2"), 2, {}, {}, std::nullopt, {lesson(QStringLiteral("l3"), rest, {})}};
    Course course;
    course.setPhrases(phrases);
    course.setUnits({one, two});
    return course;
}

// An app model on virtual time over a course of the test's choosing; every card the
// test records is graded "again" at `start`, so it is due an hour later, at `later`.
class ReviewFixture : public ::testing::Test {
public:
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::shared_ptr<FakeAudioSink> output = std::make_shared<FakeAudioSink>(scheduler);
    const Date start{700000000};
    const Date later = start.addingSeconds(3600);
    Date clock = later;
    Course course = reviewCourse();
    std::unique_ptr<AppModel> model;

    // Built on the first call and reused after that. The mic is granted and the fake-heard option
    // is set to "expected". The clock lambda reads `clock` on every call, so a test moves time by
    // assigning to it. Consent is set to agreed before the model is handed out.
    AppModel& app()
    {
        if (model) return *model;
        LaunchOptions options;
        options.mic = QStringLiteral("granted");
        options.fakeHeard = QStringLiteral("expected");
        model = std::make_unique<AppModel>(
            options, course, defaults, ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}},
            TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [this] { return clock; },
            AppModel::Platform{scheduler, audio, output,
                               CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
        model->setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
        return *model;
    }

    void due(ReviewItemID::PhraseDirection direction, const QString& phraseID)
    {
        // Copies the progress, records into the copy and sets it back, so the change goes through
        // the model's own setter.
        LearnerProgress progress = app().progress();
        progress.deck.record(ReviewItemID{ReviewItemID::prefix(direction) + phraseID}, Grade::again, start, Calendar{});
        app().setProgress(progress);
    }
    void dueUnderstand(const QString& id) { due(ReviewItemID::PhraseDirection::understand, id); }
    void dueSay(const QString& id) { due(ReviewItemID::PhraseDirection::say, id); }

    // The default seed is 7, so two sessions built with the default arguments over the same
    // progress draw the same cards.
    std::unique_ptr<ReviewSession> session(bool practice = false, std::uint64_t seed = 7)
    {
        return std::make_unique<ReviewSession>(app(), practice, seed);
    }
    const CardState* card(const QString& item) const
    {
        // Gives null when the deck has no card for the item. It reads `model` directly, so it is
        // only valid once `app()` has built the model.
        const auto found = model->progress().deck.cards.constFind(ReviewItemID{item});
        return found == model->progress().deck.cards.cend() ? nullptr : &*found;
    }
};
