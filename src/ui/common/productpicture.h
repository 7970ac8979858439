#pragma once
// The product's own picture: a door with a padlock, drawn for 32 by 32 pixels. Windows that
// name the product show it and carry it as their window icon.

#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

namespace dw {

// A 32 by 32 picture control showing the product; `tooltip` is also its accessible name.
QLabel* productPicture(const QString& objectName, const QString& tooltip, QWidget* parent);

// The same picture as a window icon.
QIcon productIcon();

}  // namespace dw
