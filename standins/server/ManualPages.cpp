// The user manual that the browser window opens once the splash has gone.
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"

namespace vm::standin {
namespace {

// The web site's manual page, in Big5 like every page of the server.
const char kManualPath[] = "_htmls/VLM_manual.htm";

const char kManualHtml[] = R"(<html><head>
<meta http-equiv='Content-Type' content='text/html; charset=big5'>
<title>Velmora 使用說明</title>
<style>
body { font-family: sans-serif; margin: 24px; line-height: 1.6; color: #333; }
h1 { color: #2c5d8f; font-size: 22px; }
h2 { color: #2c5d8f; font-size: 17px; margin-top: 20px; }
</style></head><body>
<h1>Velmora 使用說明</h1>
<p>Velmora 是英文寫作小幫手：在輸入列寫下一個英文句子，系統會幫您找出錯誤並說明原因。</p>
<h2>檢查一個句子</h2>
<ol>
<li>在螢幕右側的輸入列輸入一個英文句子。</li>
<li>按下 Enter 鍵送出檢查，請稍候片刻。</li>
<li>檢查結果會以顏色標示在輸入列，分析說明則顯示在瀏覽視窗的「辨析結果」分頁。</li>
</ol>
<h2>小提示</h2>
<ul>
<li>在輸入列輸入中文詞語再按 Enter，可以取得英文翻譯。</li>
<li>用滑鼠按住輸入列的背景拖曳，可以移動輸入列。</li>
<li>選單的「使用說明」隨時可以再打開這一頁。</li>
<li>請從選單的「結束離開」關閉程式，尚未上傳的紀錄會先上傳。</li>
</ul>
</body></html>)";

PageReply manual(PageContext&, const FormRequest&) {
  return PageReply::Html(QString::fromUtf8(kManualHtml));
}

}  // namespace

void RegisterManualPages(PageTable& table) {
  // The browser window opens it by its address: a GET without the client key.
  table.Add({.name = kManualPath,
             .handler = manual,
             .acceptsPost = false,
             .acceptsGet = true,
             .checksKey = false});
}

}  // namespace vm::standin
