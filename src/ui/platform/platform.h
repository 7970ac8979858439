/*
 * Holds the seven services as references, so a Platform must be built with every service in place.
 * It can never be reseated afterwards, and its copies share the same services.
 */
#pragma once
// The services every window takes by reference.

#include "platform/clock.h"
#include "platform/filesystem.h"
#include "platform/launcher.h"
#include "platform/programend.h"
#include "platform/singleinstance.h"
#include "ui/platform/clipboard.h"
#include "ui/platform/messageboxes.h"

namespace dw {

struct Platform {
    MessageBoxes& messages;
    ProgramLauncher& launcher;
    Clipboard& clipboard;
    Clock& clock;
    ProgramEnd& programEnd;
    SingleInstance& singleInstance;
    FileSystem& files;
};

}  // namespace dw
