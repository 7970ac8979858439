#pragma once
// The windows are laid out in twips, as they were designed: 15 twips make one pixel.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dw {

inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
inline QPoint twipsToPixels(QPoint twips) {
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y())};
}
inline QSize twipsSize(int width, int height) {
    return {twipsToPixels(width), twipsToPixels(height)};
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}
// A rectangle given in twips: left, top, width, height.
inline QRect twipsRect(const QRect& twips) {
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

}  // namespace dw
