#pragma once
#include <QLoggingCategory>

// The program's log categories, one per module, all named "nalo.<module>" so that
// QT_LOGGING_RULES="nalo.*=true" shows them together. Two keep the names they are known
// by: the progress store's and the tokenizer's. A module that starts logging adds its
// category here.
Q_DECLARE_LOGGING_CATEGORY(lcProgress)      // "com.brindlewick.nalo.progress"
Q_DECLARE_LOGGING_CATEGORY(lcDeviceReader)  // "nalo.heardSpeech.deviceReader"
Q_DECLARE_LOGGING_CATEGORY(lcSpeech)        // "nalo.speech": recording, playback, the relay's transcripts
Q_DECLARE_LOGGING_CATEGORY(lcModel)         // "nalo.model": the app model and what it keeps on disk
Q_DECLARE_LOGGING_CATEGORY(lcTextView)      // "nalo.textView": the Japanese text view
