#pragma once
#include "AppModel.h"
#include "AudioSession.h"
#include "FakeAudioSink.h"
#include "FakeRecognizer.h"
#include "LessonModel.h"
#include "MemoryUserDefaults.h"
#include "Player.h"
#include "SpeakingSession.h"
#include "TakeStore.h"
#include "Task.h"
#include "TestScheduler.h"
#include "WAV.h"

#include "TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace LessonFixtures {

inline Line line(const char* id, const char* speaker, const char* text)
{
    Line l;
    l.id = QString::fromLatin1(id);
    l.speaker = QString::fromLatin1(speaker);
    l.text = QString::fromUtf8(text);
    return l;
}

inline Phrase phrase(const char* id, const char* text)
{
    Phrase p;
    p.id = QString::fromLatin1(id);
    p.text = QString::fromUtf8(text);
    return p;
}

inline Lesson lesson(const char* id, QList<Line> listen, QStringList sayIt = {}, QList<Prompt> prompts = {},
                     QList<ExchangeStep> exchanges = {})
{
    Lesson l;
    l.id = QString::fromLatin1(id);
    l.title = QStringLiteral("Lesson ") + l.id;
    l.listen = std::move(listen);
    l.question.prompt = QStringLiteral("What did they order?");
    l.question.options = {QStringLiteral("Tea"), QStringLiteral("Water"), QStringLiteral("Coffee"),
                          QStringLiteral("Juice")};
    l.question.answer = 2;
    l.sayIt = std::move(sayIt);
    l.makeItYours = std::move(prompts);
    l.yourTurn = std::move(exchanges);
    return l;
}

// Three units. Unit 1: "full" (three lines, three say-it items of which the third is
// missing from the course, one prompt, one exchange of two branches) and "short" (a
// listen step only). Unit 2: "seven" (seven speakers, one say-it item). Unit 3: "empty"
// (no listen lines, one say-it item).
inline Course lessonCourse()
{
    QList<Speaker> cast;
    for (const char* name : {"Ken", "Mai", "Aoi", "Sora", "Yuki", "Riku", "Hana"}) {
        Speaker s;
        s.id = QString::fromLatin1(name).toLower();
        s.name = QString::fromLatin1(name);
        cast.append(s);
    }
    const QList<Phrase> phrases = {phrase("p-hello", "こんにちは"), phrase("p-thanks", "ありがとう"),
                                   phrase("p-no", "いいえ"), phrase("p-yes", "はい")};

    Prompt prompt;
    prompt.id = QStringLiteral("m1");
    prompt.cue = QStringLiteral("Thank them.");
    prompt.answerPhraseID = QStringLiteral("p-thanks");
    prompt.accepted = {QStringLiteral("ありがとう")};

    ExchangeStep exchange;
    exchange.partner = line("t-partner", "mai", "コーヒー ですか。");
    exchange.cue = QStringLiteral("Answer.");
    Branch yes;
    yes.accepted = {QStringLiteral("はい")};
    yes.reply = line("t-reply-yes", "mai", "どうぞ。");
    Branch no;
    no.accepted = {QStringLiteral("いいえ")};
    no.reply = line("t-reply-no", "mai", "そうですか。");
    no.modelPhraseID = QStringLiteral("p-no");
    exchange.branches = {yes, no};

    Unit u1;
    u1.id = QStringLiteral("u1");
    u1.number = 1;
    u1.title = QStringLiteral("Greetings");
    u1.lessons = {lesson("full",
                         {line("l-a", "ken", "こんにちは。"), line("l-b", "mai", "ありがとう ございます。"),
                          line("l-c", "ken", "はい。")},
                         {QStringLiteral("p-hello"), QStringLiteral("p-thanks"), QStringLiteral("p-gone")}, {prompt},
                         {exchange}),
                  lesson("short", {line("s-a", "ken", "はい。")})};
    Unit u2;
    u2.id = QStringLiteral("u2");
    u2.number = 2;
    u2.title = QStringLiteral("Shopping");
    QList<Line> seven;
    for (const char* who : {"ken", "mai", "aoi", "sora", "yuki", "riku", "hana"})
        seven.append(line(QByteArray(QByteArray("v-") + who).constData(), who, "はい。"));
    u2.lessons = {lesson("seven", seven, {QStringLiteral("p-hello")})};
    Unit u3;
    u3.id = QStringLiteral("u3");
    u3.number = 3;
    u3.title = QStringLiteral("Travel");
    u3.lessons = {lesson("empty", {}, {QStringLiteral("p-hello")})};
    return Course(1, cast, phrases, Onboarding{}, {u1, u2, u3}, {}, {});
}

}

// An app model on virtual time over the lesson course: the scripted recogniser, the
// synthetic recorder, a granted microphone, speech consent agreed, and every course
// line recorded as one second of silence (`lineSeconds`).
class LessonTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::shared_ptr<FakeAudioSink> output = std::make_shared<FakeAudioSink>(scheduler);
    Date clock{700000000};
    LaunchOptions options = scripted();
    std::unique_ptr<AppModel> appModel;
    Course course = LessonFixtures::lessonCourse();

    static LaunchOptions scripted()
    {
        LaunchOptions options;
        options.mic = QStringLiteral("granted");
        options.fakeHeard = QStringLiteral("expected");
        return options;
    }

    // Work still on a worker (a clip being decoded) hands its result back to the
    // scheduler: let it land while the scheduler is still here.
    void TearDown() override
    {
        for (int round = 0; round < 4; ++round) {
            if (appModel) appModel->player().stop();
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            scheduler.advance(10ms);
        }
    }

    QString audioFolder() const { return dir.path() + QStringLiteral("/audio"); }

    void record(const QString& id, double seconds)
    {
        QDir().mkpath(audioFolder());
        QFile out(audioFolder() + QLatin1Char('/') + id + QStringLiteral(".m4a"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(WAV::encode(std::vector<qint16>(size_t(16000 * seconds), 0), 16000));
    }

    AppModel& app()
    {
        if (appModel) return *appModel;
        for (const Unit& unit : course.units())
            for (const Lesson& lesson : unit.lessons) {
                for (const Line& line : lesson.listen) {
                    record(line.id, 1.0);
                    record(line.id + QStringLiteral(".slow"), 1.5);
                }
                for (const ExchangeStep& step : lesson.yourTurn) {
                    record(step.partner.id, 1.0);
                    for (const Branch& branch : step.branches)
                        if (branch.reply) record(branch.reply->id, 1.0);
                }
            }
        for (const Phrase& phrase : course.phrases())
            record(phrase.id, 1.0);
        appModel = std::make_unique<AppModel>(
            options, course, defaults, ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}},
            TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [this] { return clock; },
            AppModel::Platform{scheduler, audio, output, CourseAudio(QUrl::fromLocalFile(audioFolder()))});
        appModel->setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
        return *appModel;
    }

    std::unique_ptr<LessonModel> open(const char* id)
    {
        auto model = LessonModel::make(QString::fromLatin1(id), app());
        EXPECT_TRUE(model) << id;
        return model;
    }

    // A lesson model put at an item of a step (saved first, then opened as a restored
    // lesson would be).
    std::unique_ptr<LessonModel> openAt(const char* id, LessonStep step, qint64 cursor = 0, qint64 listenPhase = 2)
    {
        LessonPosition position;
        position.step = step;
        position.reached = step;
        position.cursor = cursor;
        position.listenPhase = listenPhase;
        auto positions = app().positions();
        positions.insert(QString::fromLatin1(id), position);
        app().setPositions(positions);
        return open(id);
    }

    FakeRecognizer& recognizer() { return dynamic_cast<FakeRecognizer&>(app().recognizer()); }
    // What the recogniser hears: the text, or "noSpeech", "resting", "offline", "unavailable".
    void hear(const char* text) { recognizer().mode = FakeRecognizer::Mode::fromText(QString::fromUtf8(text)); }

    // A verdict as the session would judge what was heard against the item's answers.
    SpeechOutcome verdict(LessonModel& model, const char* heard)
    {
        return SpeakingSession::judge(app(), Heard::text(HeardTake::fromText(QString::fromUtf8(heard))),
                                      model.acceptedAnswers(), false);
    }
    // Hands an outcome to the lesson the way its current session would.
    static void deliver(LessonModel& model, const SpeechOutcome& outcome) { model.speaking().onOutcome(outcome); }

    // Moves virtual time on in small steps, letting worker results in, until `done`.
    bool settle(const std::function<bool()>& done, Duration limit = 20s)
    {
        const Instant end = scheduler.now() + limit;
        while (!done()) {
            if (scheduler.now() >= end) return false;
            if (scheduler.pendingCount() == 0) {
                // Nothing timed is left: only worker results can still come in.
                if (!scheduler.pumpUntil([&] { return done() || scheduler.pendingCount() > 0; }, 2s)) return done();
            } else {
                scheduler.advance(5ms);
                QCoreApplication::processEvents();
            }
        }
        return true;
    }
    // Moves virtual time on by `length` in small steps.
    void wait(Duration length)
    {
        const Instant end = scheduler.now() + length;
        while (scheduler.now() < end) {
            scheduler.advance(std::min<Duration>(5ms, end - scheduler.now()));
            QCoreApplication::processEvents();
        }
    }
    bool run(Async<> operation, Duration limit = 20s)
    {
        auto task = startTask(scheduler, std::move(operation));
        return settle([&] { return task.isFinished(); }, limit);
    }
    // A press and a release of the current item's session, to its outcome.
    bool speak(LessonModel& model, const char* heard)
    {
        hear(heard);
        return run(model.speaking().press()) && run(model.speaking().release());
    }

    // The card as it is in the progress, or none.
    std::optional<CardState> card(const ReviewItemID& id) const
    {
        const auto& cards = appModel->progress().deck.cards;
        const auto it = cards.find(id);
        return it == cards.end() ? std::nullopt : std::optional(*it);
    }
    // The card a first review with that grade makes now.
    CardState firstReview(const ReviewItemID& id, Grade grade)
    {
        ReviewDeck deck;
        deck.record(id, grade, clock, app().calendar());
        return deck.cards.value(id);
    }
};
