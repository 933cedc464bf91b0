/*
 * Writes fixed Talk conversations and lays them into a TalkSession for screenshots, setting the
 * session's fields and emitting their change signals directly. script builds the written
 * conversation for a scene. enterScene resets the session to the conversation stage with given
 * entries and met goals. fill and apply then set suggestions, help, problem, pending line and done
 * to match the named demo state. The café scene gets a written exchange; every other scene repeats
 * its opening and fallback lines.
 */
#include "TalkDemo.h"

#include "AppModel.h"
#include "HeardNormalizingWords.h"
#include "SpeakingSession.h"

#include <algorithm>

namespace {

using Entry = TalkSession::Entry;

// One heard token of a written learner line; `particle` is passed on to HeardToken as it stands.
struct Token {
    const char* surface;
    const char* reading = nullptr;  // none: the surface
    bool particle = false;
};

// Builds an answered learner entry whose text is the surfaces joined with no spaces. Its words
// come from the same HeardNormalizing path as spoken input, so the demo shows words the way a real
// take would.
Entry learner(qint64 id, std::initializer_list<Token> tokens, const Lexicon& lexicon,
              QList<TalkCorrection> corrections = {})
{
    QList<HeardToken> heard;
    QString text;
    for (const Token& token : tokens) {
        const QString surface = QString::fromUtf8(token.surface);
        heard.append(
            HeardToken{surface, QString::fromUtf8(token.reading ? token.reading : token.surface), token.particle});
        text += surface;
    }
    return Entry{id,
                 Entry::Role::learner,
                 text,
                 std::nullopt,
                 HeardNormalizing::words(HeardTake{text, heard}, lexicon),
                 std::move(corrections),
                 true};
}

// Partner entries carry the English line, no words and no corrections, and are never marked
// answered.
Entry partner(qint64 id, const QString& japanese, const QString& english)
{
    return Entry{id, Entry::Role::partner, japanese, english, {}, {}, false};
}

Entry partner(qint64 id, const TalkLine& line)
{
    return partner(id, line.japanese, line.english);
}

// Ids of the scene's first `count` goals; the min keeps the length within a scene with fewer
// goals.
QStringList firstGoals(const TalkSceneInfo& scene, qsizetype count)
{
    QStringList ids;
    for (const TalkSceneInfo::Goal& goal : scene.goals.mid(0, std::min(count, scene.goals.size())))
        ids.append(goal.id);
    return ids;
}

}

// Ids run from 0 in entry order, and closing continues them, so enterScene's next id follows on
// from the last entry.
TalkDemo::Script TalkDemo::script(const TalkSceneInfo& scene, const Lexicon& lexicon)
{
    Script script;
    if (scene.id == QLatin1String("cafe")) {
        script.entries = {
            partner(0, scene.opening),
            learner(1,
                    {{"ホット", "ほっと"},
                     {"コーヒー", "こーひー"},
                     {"を", nullptr, true},
                     {"ひとつ"},
                     {"ください"},
                     {"。"}},
                    lexicon),
            partner(2, QStringLiteral("かしこまりました。 {店内|てんない} で お{召|め}し{上|あ}がり です か？"),
                    QStringLiteral("Certainly. Will you have it here?")),
            learner(3,
                    {{"はい"},
                     {"、"},
                     {"店内", "てんない"},
                     {"で", nullptr, true},
                     {"。"},
                     {"ミルク", "みるく"},
                     {"が", nullptr, true},
                     {"お願い", "おねがい"},
                     {"し"},
                     {"ます"},
                     {"。"}},
                    lexicon,
                    {TalkCorrection{QStringLiteral("ミルクがお願いします。"),
                                    QStringLiteral("ミルク を お{願|ねが}いします。"),
                                    QStringLiteral("What you ask for takes を before お願いします.")}}),
            partner(4, QStringLiteral("かしこまりました。 ほか に ご{注文|ちゅうもん} は ございます か？"),
                    QStringLiteral("Certainly. Anything else?")),
        };
        // The first three café goals, in catalog order, which the written exchange has covered.
        script.goals = {QStringLiteral("order"), QStringLiteral("here-or-to-go"), QStringLiteral("milk-sugar")};
        script.suggestions = {
            TalkLine{QStringLiteral("{以上|いじょう} です。"), QStringLiteral("That’s all.")},
            TalkLine{QStringLiteral("それ で {全部|ぜんぶ} です。"), QStringLiteral("That’s everything.")}};
        script.help = TalkLine{QStringLiteral("{食後|しょくご} で お{願|ねが}いします。"),
                               QStringLiteral("After the meal, please.")};
        // The ending used only by the talk-end state, appended after the five entries.
        script.closing = {learner(5, {{"以上", "いじょー"}, {"です"}, {"。"}}, lexicon),
                          partner(6, QStringLiteral("{580円|ごひゃくはちじゅうえん} です。 ありがとうございました。"),
                                  QStringLiteral("That’s 580 yen. Thank you."))};
        return script;
    }
    // Non-café scenes use a learner asking for a repeat, answered by the scene's fallback line,
    // twice.
    const auto again = [&](qint64 id) {
        return learner(
            id, {{"すみません"}, {"、"}, {"もう一度", "もーいちど"}, {"お願い", "おねがい"}, {"し"}, {"ます"}, {"。"}},
            lexicon);
    };
    script.entries = {partner(0, scene.opening), again(1), partner(2, scene.fallback), again(3),
                      partner(4, scene.fallback)};
    // Two goals are shown as met, although the written lines meet none, so the screen shows
    // progress.
    script.goals = firstGoals(scene, 2);
    const TalkLine once{QStringLiteral("すみません、 もう {一度|いちど} お{願|ねが}いします。"),
                        QStringLiteral("Sorry, once more, please.")};
    script.suggestions = {once};
    script.help = once;
    return script;
}

// The next id is one past the highest id given: ids 0 to 4 give 5, and no entries give 0, so new
// lines never reuse a shown id.
void TalkDemo::enterScene(TalkSession& session, QList<Entry> entries, QStringList met)
{
    session.cancelPrepSpeaking();
    session.setStage(TalkSession::Stage::scene);
    qint64 next = 0;
    for (const Entry& entry : entries)
        next = std::max(next, entry.id + 1);
    session.m_entries = std::move(entries);
    emit session.entriesChanged();
    session.setNextID(next);
    session.m_met = QSet<QString>(met.begin(), met.end());
    emit session.metChanged();
}

void TalkDemo::fill(TalkSession& session, const Script& script)
{
    // The first five entries only; closing is left out until talk-end.
    enterScene(session, script.entries.mid(0, 5), script.goals);
    session.m_suggestions = script.suggestions;
    emit session.suggestionsChanged();
    session.setDone(false);
    session.setAnswering(false);
    session.setProblem(std::nullopt);
    session.setPendingLine(std::nullopt);
}

void TalkDemo::apply(const std::optional<QString>& name, TalkSession& session)
{
    const Script written = script(session.scene(), session.app().course().lexicon());
    // No name means talk-prep, which matches no branch and leaves the session untouched.
    const QString state = name.value_or(QStringLiteral("talk-prep"));
    using Kind = TalkSession::Problem::Kind;

    const auto partial = [&](bool answering, std::optional<Kind> problem) {
        // The first four entries end on the learner's second line. Clearing its corrections and
        // answered flag makes it look sent but not yet answered.
        QList<Entry> entries = written.entries.mid(0, 4);
        if (entries.size() == 4) {
            entries[3].corrections.clear();
            entries[3].answered = false;
        }
        // Two goals met, as the conversation stands before the fourth line is answered.
        QStringList met = written.goals.mid(0, 2);
        enterScene(session, entries, met);
        session.m_suggestions.clear();
        emit session.suggestionsChanged();
        session.setDone(false);
        session.setAnswering(answering);
        session.setProblem(problem ? std::optional(TalkSession::Problem::of(*problem)) : std::nullopt);
        // When a problem is shown, the unanswered learner line is kept as pending; with fewer than
        // four entries there is none.
        session.setPendingLine(problem && entries.size() == 4 ? std::optional(entries[3].japanese) : std::nullopt);
    };

    if (state == QLatin1String("talk-mid")) {
        fill(session, written);
    } else if (state == QLatin1String("talk-help")) {
        fill(session, written);
        session.setHelpShown(true);
        session.setHelpLine(written.help);
    } else if (state == QLatin1String("talk-waiting")) {
        partial(true, std::nullopt);
    } else if (state == QLatin1String("talk-failed")) {
        partial(false, Kind::failed);
    } else if (state == QLatin1String("talk-offline")) {
        partial(false, Kind::offline);
    } else if (state == QLatin1String("talk-resting") || state == QLatin1String("talk-off")) {
        fill(session, written);
        session.m_suggestions.clear();
        emit session.suggestionsChanged();
        session.setProblem(TalkSession::Problem::of(state == QLatin1String("talk-off") ? Kind::off : Kind::resting));
    } else if (state == QLatin1String("talk-end")) {
        // Every goal of the scene, not only the script's three, so the scene reads as complete.
        QStringList all;
        for (const TalkSceneInfo::Goal& goal : session.scene().goals)
            all.append(goal.id);
        // For a non-café scene closing is empty, so only the five written entries show.
        enterScene(session, written.entries + written.closing, all);
        session.m_suggestions.clear();
        emit session.suggestionsChanged();
        session.setDone(true);
        session.setAnswering(false);
        session.setProblem(std::nullopt);
        session.setPendingLine(std::nullopt);
        session.finish(false);
    }
}
