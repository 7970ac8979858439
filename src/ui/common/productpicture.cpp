#include "ui/common/productpicture.h"

#include <QLabel>
#include <QPixmap>
#include <QSize>

#include "ui/common/designfonts.h"

// Resources compiled into a static library are registered by hand, outside any namespace.
static void registerProductPicture() {
    Q_INIT_RESOURCE(productpicture);
}

namespace dw {
namespace {

const QString kProductResource = QStringLiteral(":/common/product.svg");

}  // namespace

QLabel* productPicture(const QString& objectName, const QString& tooltip, QWidget* parent) {
    registerProductPicture();
    return svgPicture(objectName, kProductResource, QSize(32, 32), tooltip, parent);
}

QIcon productIcon() {
    registerProductPicture();
    // Drawn here rather than left to an icon plug-in, which a desktop may lack.
    QIcon icon;
    for (const int side : {16, 32, 48})
        icon.addPixmap(svgPixmap(kProductResource, {side, side}, 1.0));
    return icon;
}

}  // namespace dw
