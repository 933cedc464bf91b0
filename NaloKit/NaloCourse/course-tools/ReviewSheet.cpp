/*
 * Builds one Markdown review sheet of the whole course for a human checker. markdown writes the
 * header, counts, cast and onboarding, then each unit's lessons through lessonSection, and ends
 * with two appendices: listenToThese and romajiWords. One `listed` list of phrase ids is threaded
 * through every phrasesTable call in page order. Because of it, a phrase gets a full table row
 * only where it first appears and is shown inline after that. Text placed in table rows goes
 * through cell, so pipes and line ends cannot split a row.
 */
#include "ReviewSheet.h"

#include "Markup.h"
#include "ToolText.h"
#include "VoiceText.h"

#include <QHash>
#include <QMap>

namespace ReviewSheet {

namespace {

// The three renderings of one markup text that table rows show side by side.
struct Forms {
    QString written;
    QString reading;
    QString romaji;
};

Forms forms(const Course& course, const QString& markup)
{
    const auto line = Markup::parse(markup);
    // Markup that fails to parse still gets a row: it appears raw, with empty reading and romaji
    // cells.
    if (!line) return {markup, {}, {}};
    return {line->text(), line->reading(), course.romaji(markup).text};
}

bool isListed(const QStringList& listed, const QString& id)
{
    // Ids are compared with ToolText::same, not with ==.
    for (const QString& l : listed)
        if (ToolText::same(l, id)) return true;
    return false;
}

QString code(const QString& id)
{
    // Wraps the id in backticks without passing it through cell.
    return u'`' + id + u'`';
}

// The options or answers joined, with a full stop unless they already end a sentence.
QString withFullStop(const QString& joined)
{
    // "a / b" becomes "a / b.", "a / b?" stays as it is, and an empty join stays empty rather than
    // becoming a lone ".".
    if (joined.isEmpty() || joined.endsWith(u'.') || joined.endsWith(u'?') || joined.endsWith(u'!')) return joined;
    return joined + u'.';
}

QString inlineForms(const Course& course, const QStringList& markups)
{
    // Each markup is rendered as "text (reading)", and the renderings are joined with " / ".
    QStringList out;
    for (const QString& m : markups)
        out.append(inline_(course, m));
    return out.join(QStringLiteral(" / "));
}

}

QString cell(const QString& text)
{
    // Any line end would break the table row: CR LF, LF and CR each become one space.
    QString out = text;
    // An unescaped pipe would end the cell early and shift every later column.
    out.replace(u'|', QStringLiteral("\\|"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(u'\n', u' ');
    out.replace(u'\r', u' ');
    return out;
}

QString inline_(const Course& course, const QString& markup)
{
    const auto line = Markup::parse(markup);
    // Unparseable markup is shown raw with empty brackets, for example "abc ()".
    if (!line) return markup + QStringLiteral(" ()");
    return line->text() + QStringLiteral(" (") + line->reading() + u')';
}

QStringList linesTable(const QList<Line>& lines, const Course& course)
{
    QStringList out{QStringLiteral("| Id | Speaker | Japanese | Reading | Romaji | English |"),
                    QStringLiteral("|---|---|---|---|---|---|")};
    for (const Line& line : lines) {
        const auto speaker = course.speaker(line.speaker);
        // A speaker id missing from the cast shows as "(unknown id)" and does not stop the table.
        const QString name = speaker ? speaker->name : QStringLiteral("(unknown ") + line.speaker + u')';
        const Forms f = forms(course, line.text);
        out.append(QStringLiteral("| ") + code(line.id) + QStringLiteral(" | ") + cell(name) + QStringLiteral(" | ")
                   + cell(f.written) + QStringLiteral(" | ") + cell(f.reading) + QStringLiteral(" | ") + cell(f.romaji)
                   + QStringLiteral(" | ") + cell(line.translation) + QStringLiteral(" |"));
    }
    return out;
}

// Gives the note, then "Also accepted: …", joined by a space. The result is empty when the phrase
// has neither.
QString noteCell(const Course& course, const Phrase& phrase)
{
    QStringList parts;
    if (phrase.note) parts.append(*phrase.note);
    if (!phrase.alsoAccepted.isEmpty())
        parts.append(QStringLiteral("Also accepted: ") + inlineForms(course, phrase.alsoAccepted));
    return parts.join(u' ');
}

// Skips ids already in `listed` and ids with no phrase. Each id it shows is added to `listed`, so
// an id repeated within `ids` gets one row. With no new rows it returns an empty list, not a bare
// header.
QStringList phrasesTable(const QStringList& ids, const Course& course, QStringList& listed)
{
    QStringList rows;
    for (const QString& id : ids) {
        if (isListed(listed, id)) continue;
        const auto phrase = course.phrase(id);
        if (!phrase) continue;
        listed.append(id);
        const Forms f = forms(course, phrase->text);
        rows.append(QStringLiteral("| ") + code(id) + QStringLiteral(" | ") + cell(f.written) + QStringLiteral(" | ")
                    + cell(f.reading) + QStringLiteral(" | ") + cell(f.romaji) + QStringLiteral(" | ")
                    + cell(phrase->translation) + QStringLiteral(" | ") + cell(noteCell(course, *phrase))
                    + QStringLiteral(" |"));
    }
    if (rows.isEmpty()) return {};
    return QStringList{QStringLiteral("| Id | Japanese | Reading | Romaji | English | Note |"),
                       QStringLiteral("|---|---|---|---|---|---|")}
           + rows;
}

QStringList lessonSection(const Lesson& lesson, const Course& course, QStringList& listed)
{
    QStringList out;
    out.append(QStringLiteral("### Lesson ") + code(lesson.id) + QStringLiteral(": ") + lesson.title
               + (lesson.register_ == Register::casual ? QStringLiteral(" (casual)") : QString()));
    out.append(QString());

    out.append(QStringLiteral("**Listen**"));
    out.append(QString());
    out += linesTable(lesson.listen, course);
    out.append(QString());

    // The right option is marked by index. An answer index outside the options marks none of them.
    const Question& question = lesson.question;
    QStringList options;
    for (qsizetype i = 0; i < question.options.size(); ++i)
        options.append(cell(question.options[i]) + (i == question.answer ? QStringLiteral(" (right)") : QString()));
    out.append(QStringLiteral("Question: ") + cell(question.prompt) + QStringLiteral(" Options: ")
               + withFullStop(options.join(QStringLiteral(" / "))) + QStringLiteral(" Explanation: ")
               + cell(question.explanation));
    out.append(QString());

    out.append(QStringLiteral("**Say it**"));
    out.append(QString());
    // `earlier` is filled before phrasesTable adds this lesson's ids to `listed`. So it names only
    // phrases listed in previous sections, never one that first gets its row just below.
    QStringList earlier;
    for (const QString& id : lesson.sayIt)
        if (isListed(listed, id))
            if (const auto phrase = course.phrase(id)) earlier.append(inline_(course, phrase->text));
    out += phrasesTable(lesson.sayIt, course, listed);
    if (!earlier.isEmpty()) {
        out.append(QString());
        out.append(QStringLiteral("Also practised here, listed earlier: ") + earlier.join(QStringLiteral(" / ")));
    }
    out.append(QString());

    out.append(QStringLiteral("**Make it yours**"));
    out.append(QString());
    // Model answers not yet listed. phrasesTable below gives them full rows and adds them to
    // `listed`.
    QStringList fresh;
    for (const Prompt& prompt : lesson.makeItYours)
        if (!isListed(listed, prompt.answerPhraseID)) fresh.append(prompt.answerPhraseID);
    if (!fresh.isEmpty()) {
        out.append(QStringLiteral("Model answers first met here:"));
        out.append(QString());
        out += phrasesTable(fresh, course, listed);
        out.append(QString());
    }
    // Every prompt repeats its model answer inline, even when the table above has just shown it.
    for (const Prompt& prompt : lesson.makeItYours) {
        const auto phrase = course.phrase(prompt.answerPhraseID);
        out.append(QStringLiteral("- ") + code(prompt.id) + u' ' + cell(prompt.cue) + QStringLiteral(" Model answer: ")
                   + (phrase ? inline_(course, phrase->text) : QStringLiteral("(unknown phrase)"))
                   + QStringLiteral(" Accepted: ") + inlineForms(course, prompt.accepted));
    }
    out.append(QString());

    out.append(QStringLiteral("**Your turn**"));
    out.append(QString());
    // The list is reused for the Your-turn model phrases.
    fresh.clear();
    for (const ExchangeStep& step : lesson.yourTurn)
        for (const Branch& branch : step.branches)
            if (branch.modelPhraseID && !isListed(listed, *branch.modelPhraseID)) fresh.append(*branch.modelPhraseID);
    if (!fresh.isEmpty()) {
        out.append(QStringLiteral("Model answers first met here:"));
        out.append(QString());
        out += phrasesTable(fresh, course, listed);
        out.append(QString());
    }
    qint64 stepNumber = 0;
    for (const ExchangeStep& step : lesson.yourTurn) {
        out.append(QStringLiteral("Step %1. Cue: ").arg(++stepNumber) + cell(step.cue));
        out.append(QString());
        // The step's table holds the partner line first, then each branch reply that exists, in
        // branch order.
        QList<Line> lines{step.partner};
        for (const Branch& branch : step.branches)
            if (branch.reply) lines.append(*branch.reply);
        out += linesTable(lines, course);
        out.append(QString());
        qint64 branchNumber = 0;
        for (const Branch& branch : step.branches) {
            QString row = QStringLiteral("- Answer %1 accepts: ").arg(++branchNumber)
                          + withFullStop(inlineForms(course, branch.accepted));
            if (branch.reply)
                row += QStringLiteral(" Reply: ") + inline_(course, branch.reply->text);
            else
                row += QStringLiteral(" No reply; the next step follows.");
            // A model id with no matching phrase adds nothing to the row.
            if (branch.modelPhraseID)
                if (const auto phrase = course.phrase(*branch.modelPhraseID))
                    row += QStringLiteral(" Model: ") + inline_(course, phrase->text);
            out.append(row);
        }
        out.append(QString());
    }
    return out;
}

// Gathers lines and then phrases, keeping the first item for each id, so a phrase that shares a
// line's id is skipped. A row is written only when VoiceText::text differs from the written form.
// Unparseable markup is left out, and "None." stands in for an empty table.
QStringList listenToThese(const Course& course)
{
    QStringList out{QString(), QStringLiteral("## Listen to these"), QString(),
                    QStringLiteral("Lines and phrases the voice is given spelled differently from what is drawn. "
                                   "Please listen to each and check the voice reads it as written in the Reading "
                                   "column."),
                    QString()};
    QList<std::pair<QString, QString>> items;
    for (const Line& line : course.allLines())
        items.append({line.id, line.text});
    for (const Phrase& phrase : course.phrases())
        items.append({phrase.id, phrase.text});

    const Lexicon lexicon = course.lexicon();
    ToolText::TextSet taken;
    QStringList rows;
    for (const auto& [id, markup] : items) {
        if (!taken.insert(id)) continue;
        const auto line = Markup::parse(markup);
        if (!line) continue;
        const QString voice = VoiceText::text(*line, lexicon);
        const QString written = line->text();
        if (voice == written) continue;
        rows.append(QStringLiteral("| ") + id + QStringLiteral(" | ") + cell(written) + QStringLiteral(" | ")
                    + cell(line->reading()) + QStringLiteral(" | ") + cell(voice) + QStringLiteral(" |"));
    }
    if (rows.isEmpty()) {
        out.append(QStringLiteral("None."));
    } else {
        out.append(QStringLiteral("| Id | Japanese | Reading | Voice text |"));
        out.append(QStringLiteral("|---|---|---|---|"));
        out += rows;
    }
    out.append(QString());
    return out;
}

QStringList romajiWords(const Course& course)
{
    // The same texts, in the same order, as the reading check gathers.
    QStringList texts;
    for (const Line& line : course.allLines())
        texts.append(line.text);
    for (const Phrase& phrase : course.phrases())
        texts.append(phrase.acceptedAnswers());
    for (const Lesson& lesson : course.allLessons()) {
        for (const Prompt& prompt : lesson.makeItYours)
            texts.append(prompt.accepted);
        for (const ExchangeStep& step : lesson.yourTurn)
            for (const Branch& branch : step.branches)
                texts.append(branch.accepted);
    }

    // Maps each romaji word to the distinct Japanese forms written for it, in first-seen order.
    // `keys` holds each romaji word once. For example, if "desu" comes from です in two texts, it
    // gets one row reading "desu | です".
    QHash<QString, QStringList> written;
    QStringList keys;
    for (const QString& markup : texts) {
        const auto line = Markup::parse(markup);
        if (!line) continue;
        const RomajiLine romaji = course.romaji(markup);
        // Romaji words and markup words are paired by position, up to the shorter list, so a count
        // mismatch cannot index past either list.
        const qsizetype n = std::min(romaji.words.size(), line->words.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QString& key = romaji.words[i];
            if (!written.contains(key)) keys.append(key);
            QStringList& forms = written[key];
            const QString form = line->words[i].text();
            if (!forms.contains(form)) forms.append(form);
        }
    }
    ToolText::sortByScalar(keys);

    QStringList out{
        QString(),
        QStringLiteral("## Romaji words"),
        QString(),
        QStringLiteral("%1 distinct romaji words, each with the Japanese it is written from.").arg(keys.size()),
        QString(),
        QStringLiteral("| Romaji | Japanese |"),
        QStringLiteral("|---|---|")};
    for (const QString& key : keys)
        out.append(QStringLiteral("| ") + cell(key) + QStringLiteral(" | ")
                   + cell(written[key].join(QStringLiteral(" / "))) + QStringLiteral(" |"));
    out.append(QString());
    return out;
}

QString markdown(const Course& course)
{
    // Sections come in a fixed order. Onboarding phrases take their full rows before any unit, so
    // lessons only mention them inline.
    QStringList out{QStringLiteral("# Amvi course review sheet"), QString()};
    out.append(QStringLiteral("Generated by `nalo-tool review-sheet` from course.json, version ")
               + QString::number(course.version)
               + QStringLiteral(". Please check that every line is natural Tokyo Japanese in the right register "
                                "(polite です/ます from the learner to staff and strangers, keigo from staff, casual "
                                "only with friends from unit 10), every kanji and every reading is right, the romaji "
                                "is right, every translation is right, and every accepted answer is something a "
                                "person would say there."));
    out.append(QString());

    const QList<Lesson> lessons = course.allLessons();
    // Prompts and steps are summed over every lesson for the count line.
    qint64 prompts = 0;
    qint64 steps = 0;
    for (const Lesson& lesson : lessons) {
        prompts += lesson.makeItYours.size();
        steps += lesson.yourTurn.size();
    }
    out.append(QStringLiteral("%1 units, %2 lessons, %3 lines, %4 phrases, %5 prompts, %6 Your-turn steps.")
                   .arg(course.units().size())
                   .arg(lessons.size())
                   .arg(course.allLines().size())
                   .arg(course.phrases().size())
                   .arg(prompts)
                   .arg(steps));
    out.append(QString());

    out += QStringList{QStringLiteral("## Cast"), QString(), QStringLiteral("| Id | Name | Role | Voice |"),
                       QStringLiteral("|---|---|---|---|")};
    for (const Speaker& speaker : course.cast)
        out.append(QStringLiteral("| ") + code(speaker.id) + QStringLiteral(" | ") + cell(speaker.name)
                   + QStringLiteral(" | ") + cell(speaker.role) + QStringLiteral(" | ") + rawValue(speaker.voice)
                   + QStringLiteral(" |"));
    out.append(QString());

    QStringList listed;
    const Onboarding& onboarding = course.onboarding();
    out += QStringList{QStringLiteral("## Onboarding"), QString()};
    // The three onboarding lines always appear in this order: welcome, ask, served.
    out += linesTable({onboarding.welcome, onboarding.ask, onboarding.served}, course);
    out.append(QString());
    out += phrasesTable({onboarding.orderPhraseID, onboarding.answerPhraseID}, course, listed);
    out.append(QString());

    // `listed` carries across units, so a phrase's full row is in the first unit and lesson that
    // uses it.
    for (const Unit& unit : course.units()) {
        out.append(QStringLiteral("## Unit ") + QString::number(unit.number) + QStringLiteral(": ") + unit.title);
        out.append(QString());
        out.append(cell(unit.situation));
        out.append(QString());
        for (const Lesson& lesson : unit.lessons)
            out += lessonSection(lesson, course, listed);
    }
    out += listenToThese(course);
    out += romajiWords(course);
    return out.join(u'\n');
}

}
