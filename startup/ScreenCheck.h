#pragma once
#include <QString>

namespace vm {

// True when the primary screen's logical dots per inch along the width is
// exactly 96, the size every window of the program is drawn for. False
// without a screen.
bool IsStandardDpi();

// The standard warning box shown before the program ends on another setting.
inline const QString kDpiWarningTitle = QStringLiteral("警告");
inline const QString kDpiWarningText =
    QStringLiteral("您的視窗目前設定為較大顯示字型，請回復預設字型(96dpi)，才能正常使用本軟體。");

}  // namespace vm
