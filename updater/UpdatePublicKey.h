#pragma once
#include <QByteArray>

namespace vm {

// The public key that update packages must be signed with: the build's
// setting VELMORA_UPDATE_PUBLIC_KEY (64 hexadecimal digits), or, when that is
// empty, the demo key made in the build folder. Empty when the setting is
// not such a key, so that every package is then refused.
QByteArray DefaultUpdatePublicKey();

}  // namespace vm
