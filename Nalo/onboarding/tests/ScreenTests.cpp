/*
 * Drives OnboardingScreen on a virtual clock and checks when its interface clicks and chime sound,
 * when the order beat advances, how presses and skips are recorded and offered, and that a whole
 * run through the actions ends onboarded. RecordingSounds implements the sound service by giving
 * each created path a one-based id and logging each play as a click or a chime with the
 * scheduler's time. The Screen fixture opens the screen with that recorder and puts the flow on
 * the order beat with its line heard, and timings are measured from that moment.
 */
#include "OnboardingFixture.h"
#include "Player.h"
#include "TakeStore.h"

#include "OnboardingActions.h"
#include "OnboardingScreen.h"
#include "SoundService.h"

namespace {

// Notes when each interface sound was handed over, on the test's virtual clock.
class RecordingSounds final : public SoundService {
public:
    explicit RecordingSounds(TestScheduler& clock) : m_clock(clock) {}
    // The id is the path's one-based position, so play finds the path again at index id − 1;
    // creating the same path twice gives it a second id.
    std::optional<SoundId> createSound(const QString& path) override
    {
        m_paths.append(path);
        return SoundId(m_paths.size());
    }
    void play(SoundId id) override
    {
        // value() gives an empty path for an id that was never created, and that path then logs as
        // a click.
        const QString path = m_paths.value(qsizetype(id) - 1);
        // Any path containing "chime" logs as a chime and every other path as a click; the time is
        // seconds since the scheduler's epoch.
        played.append({path.contains(QStringLiteral("chime")) ? QStringLiteral("chime") : QStringLiteral("click"),
                       std::chrono::duration<double>(m_clock.now().time_since_epoch()).count()});
    }
    QList<QPair<QString, double>> played;

private:
    TestScheduler& m_clock;
    QStringList m_paths;
};

}

class Screen : public OnboardingTest {
public:
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>(scheduler);
    std::unique_ptr<OnboardingScreen> screen;

    OnboardingScreen& open()
    {
        screen = std::make_unique<OnboardingScreen>(app(), sounds, dir.path() + QStringLiteral("/sounds"));
        screen->palette()->setMuted(false);  // only the player is muted, for its timing
        screen->appear();
        return *screen;
    }
    OnboardingFlow& fl() { return *screen->flow(); }
    // Times of each logged play of the named sound, in the order they were played.
    QList<double> times(const char* name) const
    {
        QList<double> list;
        for (const auto& [sound, at] : sounds->played)
            if (sound == QLatin1String(name)) list.append(at);
        return list;
    }
    // The flow on an order beat with its line heard, the clock at zero seconds from here.
    double onOrderBeat(bool inHead = false)
    {
        open();
        // With cantTalk set, the wait below may also end on saidInHead() rather than on the line
        // being heard.
        if (inHead) {
            auto settings = app().settings();
            settings.cantTalk = true;
            app().setSettings(settings);
        }
        fl().setBeat(Beat::hearHer);
        fl().advance();
        EXPECT_TRUE(settle([&] { return fl().lineHeard() || fl().saidInHead(); }));
        return seconds();
    }
};

// One timing scenario: clicks are expected in seconds from the beat's start, an absent chime means
// no chime may sound, and an absent advance means the flow must still be on yourOrder.
struct PresentationCase {
    const char* name;
    bool reduce;
    SpeechOutcome::Kind kind;
    QList<double> clicks;
    std::optional<double> chime;
    std::optional<double> advance;
};

class Presentation : public Screen, public ::testing::WithParamInterface<PresentationCase> {};

TEST_P(Presentation, ClicksChimesAndAdvancesOnTime)
{
    const PresentationCase c = GetParam();
    const double start = onOrderBeat();
    screen->setReduceMotion(c.reduce);
    // The order phrase has three words.
    fl().handleOutcome(verdict(c.kind, {}, fl().phrase(Beat::yourOrder)->text));
    // The wait is capped at 8 s and is not asserted, because for close and notQuite the beat never
    // changes and the wait simply runs out.
    settle([&] { return fl().beat() != Beat::yourOrder; }, 8s);
    QList<double> clicks;
    for (const double t : times("click"))
        clicks.append(t - start);
    ASSERT_EQ(clicks.size(), c.clicks.size());
    // Each click may be off by at most 6 ms from its expected time.
    for (qsizetype i = 0; i < clicks.size(); ++i)
        EXPECT_NEAR(clicks[i], c.clicks[i], 0.006);
    const QList<double> chimes = times("chime");
    EXPECT_EQ(chimes.size(), c.chime ? 1 : 0);
    // Guarded so that a missing chime fails only on the count above instead of also reading an
    // empty list.
    if (c.chime && !chimes.isEmpty()) { EXPECT_NEAR(chimes[0] - start, *c.chime, 0.006); }
    if (c.advance) {
        EXPECT_EQ(fl().beat(), Beat::sheAsks);
        EXPECT_NEAR(seconds() - start, *c.advance, 0.006);
    } else {
        EXPECT_EQ(fl().beat(), Beat::yourOrder);
    }
}

// Understood: three clicks 0.3 s apart from 0.46 s, a chime 0.45 s after the last, and the advance
// 4.1 s after the chime. Reduced motion spaces the clicks 0.06 s apart with the chime 0.3 s after
// the last, and the advance is again 4.1 s after the chime. Close clicks but neither chimes nor
// advances; notQuite gives no clicks. The name lambda names each case.
INSTANTIATE_TEST_SUITE_P(
    Cases, Presentation,
    ::testing::Values(
        PresentationCase{"understood", false, SpeechOutcome::Kind::understood, {0.46, 0.76, 1.06}, 1.51, 5.61},
        PresentationCase{"understoodReduced", true, SpeechOutcome::Kind::understood, {0.06, 0.12, 0.18}, 0.48, 4.58},
        PresentationCase{"close", false, SpeechOutcome::Kind::close, {0.46, 0.76, 1.06}, std::nullopt, std::nullopt},
        PresentationCase{"notQuite", false, SpeechOutcome::Kind::notQuite, {}, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screen, ANearMissReplaysTheModelLineSlowlyHalfASecondOn)
{
    const double start = onOrderBeat();
    fl().handleOutcome(verdict(SpeechOutcome::Kind::notQuite, {}, fl().phrase(Beat::yourOrder)->text));
    // A near miss plays the model line through the player, and playback must start 0.5 s after the
    // outcome.
    ASSERT_TRUE(settle([&] { return app().player().playingID().has_value(); }, 3s));
    EXPECT_NEAR(seconds() - start, 0.5, 0.006);
}

TEST_F(Screen, ASelfCheckAfterARevealAdvancesAtFivePointThree)
{
    onOrderBeat(true);
    fl().reveal();
    // A zero-length settle gives queued work a turn without allowing any time to pass.
    settle([&] { return false; }, 0s);
    scheduler.advance(2s);  // the reveal's tiles have landed
    const double start = seconds();
    fl().mark(true);
    ASSERT_TRUE(settle([&] { return fl().beat() != Beat::yourOrder; }, 8s));
    EXPECT_NEAR(seconds() - start, 5.3, 0.006);
    // A self-check advances with no chime.
    EXPECT_TRUE(times("chime").isEmpty());
}

TEST_F(Screen, ASecondResultOrTheEndStopsThePresentation)
{
    const double start = onOrderBeat();
    const QString text = fl().phrase(Beat::yourOrder)->text;
    fl().handleOutcome(verdict(SpeechOutcome::Kind::understood, {}, text));
    scheduler.advance(500ms);
    fl().handleOutcome(verdict(SpeechOutcome::Kind::understood, {}, text));  // restarts from its own beginning
    scheduler.advance(1s);
    fl().finish(true);
    scheduler.advance(8s);
    QList<double> clicks;
    for (const double t : times("click"))
        clicks.append(t - start);
    ASSERT_EQ(clicks.size(), 3);  // one from the first, two from the second
    // The first result clicks at 0.46 s and is replaced at 0.5 s. The second clicks at 0.5 + 0.46
    // = 0.96 s and 1.26 s, and finishing at 1.5 s stops its third click and its chime.
    EXPECT_NEAR(clicks[1], 0.96, 0.006);
    EXPECT_TRUE(times("chime").isEmpty());
}

// pressedOnce keeps the first press's moment while press moves to the latest. Skip does nothing on
// hearYourself and continueFromHear does nothing on coffee, while skip on coffee finishes without
// counting as a first-coffee skip.
TEST_F(Screen, PressesAreMarkedAndSkipIsOfferedOnlyWhileItMayBeUsed)
{
    onOrderBeat();
    screen->actions()->press();
    ASSERT_TRUE(settle([&] { return fl().speaking()->phase().kind == SpeakingSession::PhaseKind::listening; }));
    const auto first = fl().marks().moment(QStringLiteral("press"));
    screen->actions()->release();
    ASSERT_TRUE(settle([&] { return fl().outcomeName() == QStringLiteral("understood"); }));
    EXPECT_TRUE(fl().marks().contains(QStringLiteral("release")));
    // Returning to the order beat lets a second press be recorded.
    fl().goTo(Beat::yourOrder);
    scheduler.advance(3s);
    screen->actions()->press();
    ASSERT_TRUE(settle([&] { return fl().speaking()->phase().kind == SpeakingSession::PhaseKind::listening; }));
    EXPECT_EQ(fl().marks().moment(QStringLiteral("pressedOnce")), first);
    EXPECT_GT(fl().marks().moment(QStringLiteral("press")), first);

    fl().setBeat(Beat::hearYourself);
    screen->actions()->skip();
    EXPECT_FALSE(fl().finished());
    fl().setBeat(Beat::coffee);
    screen->actions()->continueFromHear();
    EXPECT_EQ(fl().beat(), Beat::coffee);
    screen->actions()->skip();
    EXPECT_TRUE(fl().finished());
    EXPECT_FALSE(app().firstCoffeeSkipped());
}

// Sharing without a window still creates the share root, but any folder made inside it must be
// gone within 10 s, and no share URL is left.
TEST_F(Screen, SharingWithoutAWindowLeavesNoShareFolderBehind)
{
    open();
    fl().goTo(Beat::yourOrder);
    ASSERT_TRUE(say(&fl()));
    screen->actions()->share();
    ASSERT_TRUE(settle([&] { return QDir(app().shareRoot()).exists(); }, 10s));
    settle([&] { return QDir(app().shareRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(); }, 10s);
    EXPECT_TRUE(QDir(app().shareRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(fl().shareURL());
}

// Full run: begin until the order line is heard, then on the order and answer beats press, hold
// for 1.5 s and release, and finally keep the take, continue and start.
TEST_F(Screen, AWholeRunThroughTheActionsEndsInTheFirstLesson)
{
    open();
    OnboardingActions& act = *screen->actions();
    act.begin();
    ASSERT_TRUE(settle([&] { return fl().beat() == Beat::yourOrder && fl().lineHeard(); }, 30s));
    for (const Beat beat : {Beat::yourOrder, Beat::yourAnswer}) {
        ASSERT_EQ(fl().beat(), beat);
        ASSERT_TRUE(settle([&] { return fl().lineHeard(); }, 30s));
        act.press();
        ASSERT_TRUE(settle([&] { return fl().speaking()->phase().kind == SpeakingSession::PhaseKind::listening; }));
        scheduler.advance(1500ms);
        act.release();
        ASSERT_TRUE(settle([&] { return fl().beat() != beat; }, 30s)) << int(beat);
        // Between the two beats the flow may pass through sheAsks before it reaches yourAnswer.
        if (fl().beat() == Beat::sheAsks) { ASSERT_TRUE(settle([&] { return fl().beat() == Beat::yourAnswer; }, 30s)); }
    }
    ASSERT_EQ(fl().beat(), Beat::coffee);
    ASSERT_TRUE(settle([&] { return fl().beat() == Beat::hearYourself; }, 30s));
    act.keep();
    EXPECT_TRUE(fl().kept());
    act.continueFromHear();
    EXPECT_EQ(fl().beat(), Beat::howItContinues);
    act.start();
    EXPECT_TRUE(fl().finished());
    EXPECT_TRUE(app().onboarded());
    ASSERT_FALSE(app().speakPath().isEmpty());
    EXPECT_EQ(app().firstWords().size(), 2);
    // After start, the takes directory holds no files even though the take was kept.
    EXPECT_TRUE(QDir(app().takes().directory()).entryList(QDir::Files).isEmpty());
}

// Each expected scale equals the window height over the 680-point stage height, the tighter side
// in these windows: 588 / 680 ≈ 0.865, 780 / 680 ≈ 1.147, and 680 / 680 = 1 even at 2000 wide.
TEST(StageScale, FitsTheStageInTheWindow)
{
    EXPECT_NEAR(OnboardingScreen::stageScale(900, 588), 0.865, 0.0005);
    EXPECT_NEAR(OnboardingScreen::stageScale(1180, 780), 1.147, 0.0005);
    EXPECT_DOUBLE_EQ(OnboardingScreen::stageScale(2000, 680), 1.0);
}
