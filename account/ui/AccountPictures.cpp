#include "account/ui/AccountPictures.h"

#include "account/ui/AccountArt.h"
#include "startup/ui/SkinButton.h"
#include "startup/ui/SkinPictures.h"

namespace vm {

QPixmap AccountPicture(const QString& name) { return ArtPixmap(AccountArtPictures(), name); }

SkinButton* NewAccountButton(QWidget* parent, const QString& button) {
  auto* picture = new SkinButton(parent, AccountPicture(AccountButtonName(button, "off")),
                                 AccountPicture(AccountButtonName(button, "over")),
                                 AccountPicture(AccountButtonName(button, "on")));
  return picture;
}

QFont AccountFont(int pixelSize, bool bold) {
  return ArtFont(kArtFacesChineseFirst, pixelSize, bold);
}

}  // namespace vm
