/*
 * Defines the log categories, each under the name that logging rules match.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcProgress, "com.brindlewick.nalo.progress")
Q_LOGGING_CATEGORY(lcDeviceReader, "nalo.heardSpeech.deviceReader")
Q_LOGGING_CATEGORY(lcSpeech, "nalo.speech")
Q_LOGGING_CATEGORY(lcModel, "nalo.model")
Q_LOGGING_CATEGORY(lcTextView, "nalo.textView")
