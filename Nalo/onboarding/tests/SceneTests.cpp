/*
 * Checks that SceneFades::at turns the ages of named marks into the café, softening, recession and
 * microphone-dim fades, with and without reduced motion, and that an OnboardingScene without a
 * photograph has no wall and no café opacity. The marks are read through a callback, and a mark
 * missing from the table reads as a far-negative age.
 */
#include "OnboardingScene.h"

#include <QHash>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Age handed back for a mark absent from the table; the empty case expects all four fades at zero,
// so this value must read as a mark that has not happened.
constexpr double unset = -1000.0;

SceneFades fadesAt(const QHash<QString, double>& ages, bool reduce)
{
    return SceneFades::at([&](const QString& key) { return ages.value(key, unset); }, reduce);
}

struct FadeCase {
    const char* name;
    QHash<QString, double> ages;
    bool reduce;
    SceneFades expected;
};

}

TEST(SceneFades, FollowTheMarks)
{
    // 1 − (1 − 0.5)³ = 0.875, a cubic ease-out at half progress: the promise at 0.45 s gives this
    // value, while the calm variant at 0.15 s gives a linear 0.5.
    const double eased45 = 1 - std::pow(0.5, 3);
    const FadeCase cases[] = {
        {"nothing before the promise", {}, false, {0, 0, 0, 0}},
        {"café half in", {{"promise", 0.45}}, false, {eased45, 0, 0, 0}},
        {"café in linearly when calm", {{"promise", 0.15}}, true, {0.5, 0, 0, 0}},
        {"softening halfway", {{"promise", 5}, {"hearHer", 0.45}}, false, {1, 0.5, 0, 0}},
        {"softening jumps when calm", {{"promise", 5}, {"hearHer", 0.01}}, true, {1, 1, 0, 0}},
        {"recession eased either way", {{"promise", 9}, {"hear", 0.4}}, true, {1, 0, 0.5, 0}},
        {"gone after the close", {{"promise", 30}, {"close", 0.6}}, false, {0, 0, 0, 0}},
        {"close fade halfway", {{"promise", 30}, {"close", 0.3}}, false, {0.125, 0, 0, 0}},
        {"scrim rises", {{"promise", 9}, {"mic", 0.2}}, false, {1, 0, 0, eased45}},
        {"scrim rises linearly when calm", {{"promise", 9}, {"mic", 0.15}}, true, {1, 0, 0, 0.5}},
        {"scrim falls after the request", {{"promise", 9}, {"mic", 3}, {"micDone", 0.2}}, false, {1, 0, 0, 0.125}},
        {"scrim clear 0.6 s after", {{"promise", 9}, {"mic", 3}, {"micDone", 0.6}}, false, {1, 0, 0, 0}},
    };
    // SCOPED_TRACE tags any failure with the case's name, and each of the four fades is compared
    // within 1e-9 because the eased values are not exact.
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SceneFades fades = fadesAt(c.ages, c.reduce);
        EXPECT_NEAR(fades.cafeOpacity, c.expected.cafeOpacity, 1e-9);
        EXPECT_NEAR(fades.soft, c.expected.soft, 1e-9);
        EXPECT_NEAR(fades.recede, c.expected.recede, 1e-9);
        EXPECT_NEAR(fades.micDim, c.expected.micDim, 1e-9);
    }
}

// The wall is valid once the scene has a size; turning the photograph off must invalidate it and
// bring the café opacity to zero.
TEST(OnboardingScene, NoPhotographGivesNoCafeCupRestOrWall)
{
    OnboardingScene scene;
    scene.setSize(QSizeF(1180, 780));
    EXPECT_TRUE(scene.wall().isValid());
    scene.setPhotograph(false);
    EXPECT_FALSE(scene.photograph());
    EXPECT_FALSE(scene.wall().isValid());
    EXPECT_EQ(scene.cafeOpacity(), 0);
}
