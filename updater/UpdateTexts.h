#pragma once
#include <QString>

namespace vm {

// The update window's own texts, exactly as the learner sees them.
namespace update_text {

inline const QString kCaptionSuffix = QStringLiteral("線上更新");

// Status lines, in the order a run writes them.
inline const QString kDownloadStarting = QStringLiteral("啟動下載程序...");
inline const QString kCacheDeleted = QStringLiteral("暫存檔已存在, 刪除暫存檔");
inline const QString kNoCache = QStringLiteral("暫存檔不存在");
inline const QString kDownloading = QStringLiteral("下載中...");
inline const QString kTransferDone = QStringLiteral("完成下載程序...");
inline const QString kDownloadComplete = QStringLiteral("下載完成");
inline const QString kDownloadFailed = QStringLiteral("下載失敗");
inline const QString kDownloadsEnded = QStringLiteral("結束下載程序...");
inline const QString kUpdating = QStringLiteral("正在更新程式中...");
inline const QString kCancelling = QStringLiteral("取消下載程序中...");
inline const QString kCancelReceived = QStringLiteral("取消請求已接收...");
inline const QString kCancelled = QStringLiteral("下載程序已取消...");

// "正在移除原" + product + "程式..."
inline QString Removing(const QString& product) {
  return QStringLiteral("正在移除原") + product + QStringLiteral("程式...");
}
// The engine update: product + "已經完成更新!"
inline QString EngineFinished(const QString& product) {
  return product + QStringLiteral("已經完成更新!");
}
// Any other update: "更新已經完成! 將重新啟動" + product + "程式"
inline QString Finished(const QString& product) {
  return QStringLiteral("更新已經完成! 將重新啟動") + product + QStringLiteral("程式");
}

// Message boxes.
inline const QString kBoxTitle = QStringLiteral("軟體更新");
inline const QString kFailureText =
    QStringLiteral("下載過程發生錯誤\r\n\r\n請先關閉電腦上的防毒(防護)程式，再試一次");
// An install that ran out of disk space: nothing was changed.
inline const QString kDiskFullText =
    QStringLiteral("磁碟空間不足, 無法完成更新\r\n\r\n請先清出磁碟空間，再試一次");
// An install that could not replace a file it has no permission to change
// (a file another user, often the administrator, put there): nothing was
// changed.
inline QString NoPermissionText(const QString& file) {
  return QStringLiteral("沒有權限變更檔案, 無法完成更新:\r\n") + file +
         QStringLiteral("\r\n\r\n請洽電腦的管理者處理這個檔案，再試一次");
}
inline QString RemovedText(const QString& product) {
  return QStringLiteral("原") + product +
         QStringLiteral("程式已移除!\r\n\r\n接下來將進行安裝程式, 請您跟隨安裝程式的指示進行安裝");
}
inline const QString kErrorTitle = QStringLiteral("Error");
// "Err Number: " code CRLF "The Bad Thing Was:" CRLF text, the code as a
// signed decimal number (0x800C0004 gives -2146697212).
inline QString ErrorText(quint32 code, const QString& text) {
  return QStringLiteral("Err Number: ") + QString::number(static_cast<qint32>(code)) +
         QStringLiteral("\r\nThe Bad Thing Was:\r\n") + text;
}

}  // namespace update_text
}  // namespace vm
