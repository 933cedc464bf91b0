/*
 * Exposes the running lesson's listen lines, question and per-line playback looks to QML. It reads
 * LessonModel, the app's course, settings and player afresh on each property read. setLesson wires
 * settings changes to textModeChanged and the player's durationsChanged to lengthsChanged, and
 * asks the player to prepare every listen line. Per-line helpers take a line index and give
 * neutral values (empty, zero, Waiting) for no lesson or an out-of-range index. The invokables at
 * the end write state back into LessonModel, partly through its dynamic properties.
 */
#include "StepContent.h"

#include "AppModel.h"
#include "CourseLines.h"
#include "LessonModel.h"
#include "Markup.h"
#include "OutputSilence.h"
#include "Player.h"
#include "StepRules.h"
#include "TextKeys.h"
#include "TextMode.h"

StepContent::StepContent(QObject* parent) : QObject(parent) {}

void StepContent::setLesson(LessonModel* lesson)
{
    if (m_lesson == lesson) return;
    // Both old connections are dropped before the new lesson is stored, so the previous app's
    // settings and player no longer emit here; disconnecting a connection that was never made does
    // nothing.
    disconnect(m_settingsConnection);
    disconnect(m_lengthsConnection);
    m_lesson = lesson;
    if (m_lesson && m_lesson->app()) {
        m_settingsConnection =
            connect(m_lesson->app(), &AppModel::settingsChanged, this, &StepContent::textModeChanged);
        // Lines the voice says are rendered now, so their lengths show before they play.
        Player& player = m_lesson->app()->player();
        m_lengthsConnection = connect(&player, &Player::durationsChanged, this, &StepContent::lengthsChanged);
        // Only done when the lesson has an app, at natural speed, so the lengths shown match the
        // speed lengthText asks for.
        for (const Line& line : m_lesson->lesson().listen)
            player.prepareLine(line.id, line.text, AudioSpeed::natural);
    }
    // All three signals fire even when the new lesson is null, so every binding re-reads and falls
    // back to its default.
    emit lessonChanged();
    emit textModeChanged();
    emit lengthsChanged();
}

Player* StepContent::player() const
{
    return m_lesson && m_lesson->app() ? &m_lesson->app()->player() : nullptr;
}

QString StepContent::scene() const
{
    if (!m_lesson) return {};
    // scene is optional; the title stands in when it is absent.
    return m_lesson->lesson().scene.value_or(m_lesson->lesson().title);
}

QVariantList StepContent::lines() const
{
    QVariantList lines;
    if (!m_lesson || !m_lesson->app()) return lines;
    const Course& course = m_lesson->app()->course();
    for (const Line& line : m_lesson->lesson().listen) {
        // A speaker id not found in the course leaves name and initial empty.
        const auto speaker = course.speaker(line.speaker);
        // When the markup does not parse, written falls back to the raw text.
        const auto parsed = Markup::parse(line.text);
        lines.append(QVariantMap{
            {QStringLiteral("id"), line.id},
            {QStringLiteral("speaker"), line.speaker},
            {QStringLiteral("text"), line.text},
            {QStringLiteral("translation"), line.translation},
            {QStringLiteral("name"), speaker ? speaker->name : QString()},
            {QStringLiteral("initial"), speaker ? avatarInitial(speaker->name).value_or(QString()) : QString()},
            {QStringLiteral("japanese"), CourseLines::japaneseLine(course, line.text)},
            {QStringLiteral("written"), parsed ? parsed->text() : line.text},
        });
    }
    return lines;
}

QString StepContent::questionPrompt() const
{
    return m_lesson ? m_lesson->lesson().question.prompt : QString();
}

QStringList StepContent::questionOptions() const
{
    return m_lesson ? m_lesson->lesson().question.options : QStringList();
}

QVariantList StepContent::optionOrder() const
{
    QVariantList order;
    // The ints are boxed into a QVariantList so QML receives a plain array of numbers.
    if (m_lesson)
        for (int option : m_lesson->optionOrder())
            order.append(option);
    return order;
}

bool StepContent::hasSayIt() const
{
    return m_lesson && !m_lesson->lesson().sayIt.isEmpty();
}

QString StepContent::textMode() const
{
    // Without an app the text mode reads as show.
    if (!m_lesson || !m_lesson->app()) return TextModes::rawValue(TextMode::show);
    return TextModes::rawValue(m_lesson->app()->settings().textMode);
}

bool StepContent::soundOff() const
{
    if (!m_lesson || !m_lesson->app()) return false;
    const auto volume = m_lesson->app()->options().volume;
    // The device is asked only when no volume was given at launch.
    return StepRules::soundOff(volume, !volume && outputIsSilent());
}

QList<float> StepContent::peaks(int line) const
{
    if (!m_lesson || line < 0 || line >= m_lesson->lesson().listen.size()) return {};
    // Peaks are looked up by the line's id, not by its index.
    return m_lesson->app()->peaks(m_lesson->lesson().listen.at(line).id, false);
}

QStringList StepContent::lengthTexts() const
{
    QStringList texts;
    if (!m_lesson) return texts;
    // One entry per listen line, in order, so index i matches lines()[i].
    for (qsizetype line = 0; line < m_lesson->lesson().listen.size(); ++line)
        texts.append(lengthText(int(line)));
    return texts;
}

QString StepContent::lengthText(int line) const
{
    // No lesson or a bad index gives the text for zero, "0.0 s".
    if (!m_lesson || line < 0 || line >= m_lesson->lesson().listen.size()) return StepRules::lengthText(0);
    const auto seconds = m_lesson->app()->player().duration(m_lesson->lesson().listen.at(line).id, AudioSpeed::natural);
    // A duration not yet known counts as zero; for example, 1.43 seconds reads "1.4 s".
    return StepRules::lengthText(seconds.value_or(0));
}

int StepContent::rowTint(int line, int playingLine, const QString& playingID, const QList<int>& heard) const
{
    if (!m_lesson || line < 0 || line >= m_lesson->lesson().listen.size()) return int(WaveformView::Tint::Waiting);
    // QML passes -1 for no playing line; it becomes nullopt, so no row can match it as playing.
    const auto playing = playingLine < 0 ? std::nullopt : std::optional<qint64>(playingLine);
    return int(
        StepRules::rowTint(line, m_lesson->lesson().listen.at(line).id, playing, playingID, 0, heard.contains(line))
            .tint);
}

double StepContent::rowPlayed(int line, int playingLine, const QString& playingID, double progress) const
{
    if (!m_lesson || line < 0 || line >= m_lesson->lesson().listen.size()) return 0;
    const auto playing = playingLine < 0 ? std::nullopt : std::optional<qint64>(playingLine);
    // heard is passed as false because only the fraction played is used, and it is nonzero only
    // for the Playing tint.
    return StepRules::rowTint(line, m_lesson->lesson().listen.at(line).id, playing, playingID, progress, false).played;
}

QString StepContent::rowName(int line) const
{
    if (!m_lesson) return {};
    return m_lesson->speakerLabel(line) + QStringLiteral(", line ") + QString::number(line + 1);
}

QString StepContent::speakerLine(int line) const
{
    if (!m_lesson || line < 0 || line >= m_lesson->lesson().listen.size()) return {};
    const QString& text = m_lesson->lesson().listen.at(line).text;
    const auto parsed = Markup::parse(text);
    return m_lesson->speakerLabel(line) + QStringLiteral(": ") + (parsed ? parsed->text() : text);
}

QString StepContent::questionResult(int answer) const
{
    if (!m_lesson) return {};
    const Question& question = m_lesson->lesson().question;
    // A negative answer means nothing chosen and gives an empty string; otherwise it is compared
    // with question.answer. For example, 2 against 2 gives "Right. " plus the explanation.
    return StepRules::questionResult(answer < 0 ? std::nullopt : std::optional<qint64>(answer), question.answer,
                                     question.explanation);
}

void StepContent::showConversation()
{
    if (!m_lesson) return;
    // The pending advance is cancelled and playback stopped before the phase becomes 2, so phase 2
    // starts with nothing scheduled and nothing playing.
    m_lesson->cancelAdvance();
    m_lesson->stopPlayback();
    m_lesson->setListenPhase(2);
}

void StepContent::toggleMeaning(int line)
{
    if (!m_lesson) return;
    // translatedLines is a dynamic property holding a QList<int>; it is copied out, changed and
    // written back whole through setProperty.
    QList<int> lines = m_lesson->property("translatedLines").value<QList<int>>();
    // A present line is removed, with any duplicates, otherwise it is appended; for example, [0,
    // 2] toggled with 2 gives [0].
    if (lines.contains(line))
        lines.removeAll(line);
    else
        lines.append(line);
    m_lesson->setProperty("translatedLines", QVariant::fromValue(lines));
}

void StepContent::revealLine(int line)
{
    if (!m_lesson) return;
    QList<int> lines = m_lesson->property("revealedLines").value<QList<int>>();
    // A line already revealed returns early, so no duplicate is added and the property is not
    // rewritten.
    if (lines.contains(line)) return;
    lines.append(line);
    m_lesson->setProperty("revealedLines", QVariant::fromValue(lines));
}
