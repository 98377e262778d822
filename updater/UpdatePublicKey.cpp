#include "updater/UpdatePublicKey.h"

// Written by the build: #define VELMORA_UPDATE_PUBLIC_KEY "<hex>".
#include "UpdatePublicKey.inc"

namespace vm {

QByteArray DefaultUpdatePublicKey() {
  constexpr int kPublicKeyBytes = 32;
  const QByteArray hex = QByteArrayLiteral(VELMORA_UPDATE_PUBLIC_KEY);
  const QByteArray key = QByteArray::fromHex(hex);
  return hex.size() == 2 * kPublicKeyBytes && key.size() == kPublicKeyBytes ? key : QByteArray();
}

}  // namespace vm
