#pragma once
#include "Lexicon.h"
#include "TalkSession.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Fixed, written states of a Talk session for screenshots, without network or
// microphone: the screenshot scenario "talk" applies the state named by its demo value
// once, when the scene screen first shows.
struct TalkDemo {
    // A written conversation of one scene.
    struct Script {
        QList<TalkSession::Entry> entries;  // ids 0 to 4
        QStringList goals;                  // shown as met
        QList<TalkLine> suggestions;
        TalkLine help;
        QList<TalkSession::Entry> closing;  // ids 5 and 6, or none
    };

    static Script script(const TalkSceneInfo& scene, const Lexicon& lexicon);
    // "talk-mid", "talk-waiting", "talk-help", "talk-failed", "talk-offline",
    // "talk-resting", "talk-off", "talk-end"; no name, "talk-prep" or any other name
    // leaves the session as it is.
    static void apply(const std::optional<QString>& name, TalkSession& session);
    static void fill(TalkSession& session, const Script& script);

private:
    // The state every demo starts from: preparation gone, in conversation.
    static void enterScene(TalkSession& session, QList<TalkSession::Entry> entries, QStringList met);
};
