#pragma once
// Where the Preferences dialog's controls stand, in twips. Controls inside a frame are placed
// relative to the frame.

#include <QRect>

namespace dw::prefslayout {

inline constexpr int kDialogWidth = 5430;
inline constexpr int kDialogHeight = 3525;

inline constexpr QRect kStartupFrame{120, 120, 5190, 1500};
inline constexpr QRect kWelcomeLabel{120, 330, 2400, 255};
inline constexpr QRect kWelcomeBox{120, 600, 4950, 345};
inline constexpr QRect kEnableBox{120, 1020, 4950, 300};

inline constexpr QRect kAdministrationFrame{120, 1740, 5190, 1170};
inline constexpr QRect kAskBox{240, 330, 4830, 300};
inline constexpr QRect kConfirmBox{240, 720, 4830, 300};

// One row under the frames: the security program at the left, Cancel and Save at the right.
inline constexpr QRect kSecurityButton{120, 3030, 2025, 375};
inline constexpr QRect kCancelButton{2670, 3030, 1275, 375};
inline constexpr QRect kSaveButton{4035, 3030, 1275, 375};

}  // namespace dw::prefslayout
