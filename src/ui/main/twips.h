#pragma once
// The main window is laid out in twips, as its layout was designed: 15 twips make one pixel.

#include <QPoint>
#include <QRect>

namespace dw {

inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
inline QPoint twipsToPixels(QPoint twips) {
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y())};
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

}  // namespace dw
