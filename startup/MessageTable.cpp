#include "startup/MessageTable.h"

#include <QStringView>
#include <array>

namespace vm {
namespace {

struct MessageRow {
  const char16_t* id;
  const char16_t* text;
  const char16_t* captionKind;
  const char16_t* buttons;
  int icon;
};

struct WaitRow {
  const char16_t* id;
  const char16_t* text;
};

// "\r\n" is the line break the message label shows; the texts are constants.
constexpr std::array kMessages{
    // Connection, start-up and updates
    MessageRow{u"1", u"目前網路中斷或傳輸品質不佳，請檢查網路連線", u"1", u"OK", 1},
    // A server root on a loopback port where another user's program listens:
    // the start goes on offline (the roots and their owners are the lines
    // under the text).
    MessageRow{u"1002",
               u"下列伺服器位址由本機其他使用者的程式提供，為保護您的資料，程式不會連線到該處，"
               u"本次以離線方式使用。\r\n請改用您自己的伺服器後再啟動本程式：",
               u"0", u"OK", 1},
    MessageRow{u"4", u"目前已有新版程式! \r\n\r\n您是否要現在進行更新?", u"3", u"YES_NO", 2},
    MessageRow{u"47", u"軟體已有重大的變革, 需重新安裝程式！ \r\n\r\n您是否要現在進行下載安裝?",
               u"3", u"YES_NO", 2},
    MessageRow{u"471",
               u"因為軟體已有重大的變革！\r\n\r\n若未重新安裝程式, "
               u"可能產生無法預期的錯誤\r\n您選擇不更新將無法使用本軟體",
               u"3", u"OK", 1},
    // The learners named on the line under the text.
    MessageRow{u"48",
               u"這次更新會換用新的資料庫，但下列使用者還有記錄沒有上傳到伺服器，因此暫不更新。"
               u"\r\n請先以該帳號登入本程式完成同步，再進行更新：",
               u"1", u"OK", 1},
    MessageRow{u"5", u"無法正確啟動更新程式! 您的程式可能損毀以致於缺少必要的組件, 請重新安裝",
               u"1", u"OK", 1},
    MessageRow{u"16001",
               u"無法正確配發網路引擎位址\r\n請檢查您的網路是否中斷或傳輸品質不佳\r\n\r\n確認後按確"
               u"定再嘗試取得，或按取消終止",
               u"2", u"OK_CANCEL", 2},
    // The learner's data folder: what was set aside or passed over (the
    // folders are the line under the text), and a start refused for want of
    // a private folder.
    MessageRow{
        u"6001",
        u"下列資料夾不屬於您（是連結、檔案或其他使用者的資料夾），已改名放在一旁（箭頭後為"
        u"新名稱），程式不會使用其中的資料。\r\n您的資料現在存放在原位置重新建立的資料夾中：",
        u"0", u"OK", 1},
    MessageRow{u"6002",
               u"您的暫存資料夾（TMP）不能安全存放您的資料，因此不使用它。\r\n您的資料現在存放在"
               u"箭頭後的資料夾中：",
               u"0", u"OK", 1},
    MessageRow{u"6003",
               u"找不到只有您能更動的資料夾來存放您的資料，程式無法啟動。\r\n請修正下列資料夾後"
               u"再啟動本程式：",
               u"1", u"OK", 1},
    MessageRow{u"6004",
               u"下列檔案或資料夾不是您自己的（屬於其他使用者、是連結，或另有其他名稱），已改名放"
               u"在一旁（箭頭後為新名稱），程式不會讀取其中的資料：",
               u"0", u"OK", 1},
    MessageRow{u"6005",
               u"無法取得本程式的鎖定檔，程式無法啟動。\r\n若下列檔案所說的程式已不在執行，請刪除"
               u"該檔案後再啟動本程式：",
               u"1", u"OK", 1},
    // Sentence checking and the main bar
    MessageRow{u"13001", u"您輸入的內容中含有不正確的字，請檢查", u"0", u"OK", 1},
    MessageRow{u"39", u"等待解析引擎的回傳時間過久, 已中斷呼叫, 請再試一次", u"1", u"OK", 1},
    // A Chinese phrase typed in the input bar for which no translation came back.
    MessageRow{u"13011", u"無法取得這段中文的英文翻譯，請換個說法或直接輸入英文句子。", u"0", u"OK",
               1},
    // A checked sentence whose row could not be written (a full disk, a
    // database that refuses writes): the learner is told at once.
    MessageRow{u"13002", u"這個句子的記錄無法儲存：磁碟空間不足或資料庫無法寫入。", u"1", u"OK", 1},
    // The local engine's exchange file could not be written: the sentence
    // was not checked, and trying again helps only once there is room.
    MessageRow{u"13012",
               u"磁碟空間不足，無法寫入解析引擎的交換檔，這個句子沒有分析。\r\n請釋出磁碟空間後再"
               u"試一次。",
               u"1", u"OK", 1},
    MessageRow{u"7",
               u"如果您對辨析結果有疑惑，[問題回饋] 是供您回饋您的問題，目前您並沒有執行辨析動作！",
               u"0", u"OK", 0},
    MessageRow{u"40", u"您確定要離開本程式嗎?", u"2", u"OK_CANCEL", 2},
    MessageRow{u"14006", u"您要寫一篇新的短文嗎？", u"2", u"OK_CANCEL", 2},
    MessageRow{u"42",
               u"您保存的〔我的造句〕已超過5000句！\r\n\r\n建議於〔設定〕視窗中，設定〔自動清除六個"
               u"月以之的記錄〕，記錄數目太多，會影響系統的執行效率。",
               u"0", u"OK", 0},
    // Essays
    MessageRow{u"14001", u"請您輸入短文內容，才能執行辨析動作！", u"0", u"OK", 1},
    MessageRow{u"14004", u"句子必需以標點結尾！", u"0", u"OK", 1},
    MessageRow{u"14003", u"此句子有誤！請您修正後按 [Enter] 繼續解析", u"0", u"OK", 1},
    MessageRow{u"14021",
               u"本句子有要您注意的地方 (橘色部份)\r\n請檢查是否要修正……\r\n\r\n您要修正此句子嗎？",
               u"2", u"YES_NO", 2},
    MessageRow{u"14005", u"辨析結束！短文全部正確完成！", u"0", u"OK", 1},
    // The essay's row could not be written (a full disk, a database that
    // refuses writes): the text stays in the window to be sent again.
    MessageRow{u"14031",
               u"短文的記錄無法儲存：磁碟空間不足或資料庫無法寫入。\r\n您的短文仍在視窗中，請釋"
               u"出磁碟空間後再按 [送出]。",
               u"1", u"OK", 1},
    MessageRow{u"15001", u"無法正常完成上傳\r\n\r\n網路中斷或傳輸品質不佳，您要重試嗎？", u"3",
               u"YES_NO", 2},
    MessageRow{u"14019", u"是否以此篇短文作交卷？", u"2", u"YES_NO", 2},
    MessageRow{u"14016", u"您確定要以這個短文作為交卷嗎？", u"0", u"OK_CANCEL", 0},
    MessageRow{u"14018", u"已經完成交卷", u"0", u"OK", 1},
    MessageRow{u"14022", u"目前暫時無法更新伺服器完成交卷！\r\n您可稍候再自行選擇交卷", u"0", u"OK",
               1},
    MessageRow{u"14020", u"這是一個自定題目的短文，沒有對應的題目內容", u"0", u"OK", 0},
    MessageRow{u"14007", u"目前尚無指定題目 ！但您仍可自定題目撰寫短文", u"0", u"OK", 1},
    MessageRow{u"14013", u"沒有任何短文記錄", u"0", u"OK", 1},
    MessageRow{u"14014", u"請您選取至少一個短文", u"0", u"OK", 1},
    MessageRow{
        u"14015",
        u"您確定要刪除所選的短文嗎？\r\n此篇短文中的造句記錄，也會一併刪除\r\n\r\n您確定嗎？", u"2",
        u"OK_CANCEL", 2},
    MessageRow{u"14017", u"記錄已經刪除完成！但已交卷的項目無法刪除", u"0", u"OK", 0},
    // Records, statistics and look-up
    MessageRow{u"13", u"沒有任何造句記錄", u"0", u"OK", 1},
    MessageRow{u"14", u"請您選取至少一個造句記錄", u"0", u"OK", 1},
    MessageRow{u"14100", u"清單頁面忙碌中，沒有及時回應，無法讀取您勾選的記錄\r\n請稍候再試一次",
               u"1", u"OK", 1},
    MessageRow{u"15", u"您確定要刪除所選的記錄嗎?", u"2", u"OK_CANCEL", 2},
    MessageRow{u"16", u"分析某句子，每次只限一個句子，您可以用滑鼠雙擊某句子啟動", u"0", u"OK", 0},
    MessageRow{u"17", u"記錄已經刪除完成", u"0", u"OK", 0},
    MessageRow{u"12", u"檔案已經存在, 您要覆蓋它嗎?", u"2", u"YES_NO", 2},
    MessageRow{u"18", u"已經輸出完成", u"0", u"OK", 0},
    MessageRow{u"18001", u"無法寫入這個檔案，輸出沒有完成\r\n請選擇其他資料夾或檔名後再試一次",
               u"1", u"OK", 1},
    MessageRow{u"19", u"請您選取至少一天", u"0", u"OK", 1},
    MessageRow{u"21", u"您確定要刪除所選日期的記錄嗎?", u"2", u"OK_CANCEL", 2},
    MessageRow{u"22", u"要列示犯錯句子，請點取特定犯錯，而非類別名稱……", u"0", u"OK", 1},
    MessageRow{u"24", u"抱歉! 修辭引擎沒有回傳任何資料", u"1", u"OK", 1},
    MessageRow{u"51", u"抱歉，找不到任何搭配資料", u"1", u"OK", 1},
    MessageRow{u"25", u"請您輸入單字，才能執行辨析動作！", u"0", u"OK", 1},
    // Account, settings, login and feedback
    MessageRow{u"8", u"請檢查您輸入的e-mail是否正確！", u"0", u"OK", 1},
    MessageRow{u"9", u"請您輸入要反應的說明內容！", u"0", u"OK", 1},
    MessageRow{u"10", u"您的說明已超過200個半字元（相當100個中文字），請儘量縮短，然後再次送出！",
               u"0", u"OK", 1},
    MessageRow{u"11", u"您的意見已經傳送至伺服器完成了！", u"0", u"OK", 0},
    MessageRow{u"23", u"學歷選項必須設定", u"0", u"OK", 1},
    MessageRow{u"49",
               u"如果您有 Velmora "
               u"舊帳號，同步功能可以將其他帳號的使用資料（如您所造的句子及犯錯記錄等）整合至目前電"
               u"腦。您要繼續嗎？",
               u"4", u"OK_CANCEL", 2},
    MessageRow{
        u"50",
        u"同步完成！\r\n\r\n已自伺服器端將您於別台電腦所造的句子及犯錯記錄等，同步至本台電腦。",
        u"4", u"OK", 1},
    // The end of an import whose download brought nothing this computer did
    // not hold already.
    MessageRow{u"5001", u"伺服器上找不到舊帳號尚未同步至本台電腦的記錄。", u"4", u"OK", 1},
    MessageRow{u"2999", u"雲端版不適用本功能", u"0", u"OK", 2},
    MessageRow{u"31", u"帳號有誤，請檢查！", u"0", u"OK", 1},
    MessageRow{u"32", u"密碼有誤，請檢查！", u"0", u"OK", 1},
    MessageRow{u"26", u"請輸入帳號", u"0", u"OK", 1},
    MessageRow{u"27", u"密碼必須為4～12碼之間", u"0", u"OK", 1},
    MessageRow{u"2977", u"您的密碼已經設定完成！\r\n以後登入時即憑本密碼登入，請緊記密碼。", u"0",
               u"OK", 1},
    MessageRow{u"2984", u"無法找到伺服器！請檢查是否有誤。", u"1", u"OK", 1},
    MessageRow{
        u"29851",
        u"帳號管理伺服器回報您的帳號不屬於任何伺服器所管理\r\n請您確定所輸入的帳號是正確的。", u"0",
        u"OK", 1},
};

// Every caller of the wait box passes icon 0, no buttons and caption kind "0".
constexpr std::array kWaits{
    WaitRow{u"3000", u"正在分析您的句子中...請稍候...."},
    WaitRow{u"3001", u"正在檢查與建立必要組件資料中...."},
    WaitRow{u"3002", u"正在上傳造句的分析資料中....\r\n\r\n結束後會自動關閉程式"},
    WaitRow{u"3003", u"正在彙整造句資料中....請稍候"},
    WaitRow{u"3004", u"正在進行資料同步處理中....請稍候"},
    WaitRow{u"3005", u"正在進行彙整資料處理中....請稍候"},
    WaitRow{u"3007", u"正在取得資訊中...請稍候...."},
    WaitRow{u"3008", u"正在比對同步資料中...請稍候...."},
    WaitRow{u"10001", u"正在與伺服器取得連線資訊中，請稍候...."},
    WaitRow{u"10002", u"正在呼叫伺服器引擎，取得資訊中請稍候...."},
    WaitRow{u"10003", u"正在取得中文翻譯中，請稍候...."},
    // An essay is being handed in (the server is asked, with retries).
    WaitRow{u"14040", u"正在交卷中，請稍候...."},
};

template <typename Row, std::size_t N>
const Row* FindRow(const std::array<Row, N>& rows, const QString& id) {
  for (const Row& row : rows) {
    if (QStringView(row.id) == id) return &row;
  }
  return nullptr;
}

template <typename Row, std::size_t N>
QStringList IdsOf(const std::array<Row, N>& rows) {
  QStringList ids;
  for (const Row& row : rows) ids << QString::fromUtf16(row.id);
  return ids;
}

}  // namespace

QStringList MessageIds() { return IdsOf(kMessages); }
QStringList WaitIds() { return IdsOf(kWaits); }

QString MessageText(const QString& id) {
  const MessageRow* row = FindRow(kMessages, id);
  return row ? QString::fromUtf16(row->text) : QString();
}

QString WaitText(const QString& id) {
  const WaitRow* row = FindRow(kWaits, id);
  return row ? QString::fromUtf16(row->text) : QString();
}

QString MessageBoxTitle(const QString& captionKind) {
  struct Title {
    const char16_t* kind;
    const char16_t* word;
  };
  static constexpr std::array kTitles{Title{u"0", u"訊息"}, Title{u"1", u"錯誤"},
                                      Title{u"2", u"詢問"}, Title{u"3", u"軟體更新"},
                                      Title{u"4", u"匯整資料"}};
  for (const Title& title : kTitles) {
    if (QStringView(title.kind) == captionKind) return QString::fromUtf16(title.word);
  }
  return QString();
}

QString ProgressBoxTitle(const QString& captionKind) {
  return captionKind == u"0" ? QStringLiteral("請稍候") : QString();
}

std::optional<MessageUse> MessageUseOf(const QString& id) {
  const MessageRow* row = FindRow(kMessages, id);
  if (!row) return std::nullopt;
  return MessageUse{QString::fromUtf16(row->captionKind), QString::fromUtf16(row->buttons),
                    row->icon};
}

}  // namespace vm
