// The teacher's essay assignments of the campus edition: the learner's
// assignment list and the page of one assignment (p_vlm_get_essay_work.asp),
// the hand-in of an essay as the final version of an assignment
// (p_set_essay_work_finalset.asp) and the teacher's review of it
// (p_get_essay_work_teacher.asp).
#include "standins/server/AssignmentPages.h"

#include <QList>
#include <QStringList>

#include "platform/Database.h"
#include "standins/server/AnswerWords.h"
#include "standins/server/LocalServer.h"
#include "standins/server/PageTable.h"
#include "standins/server/Pages.h"
#include "standins/server/SvgPictures.h"

namespace vm::standin {
namespace {

// A hand-in refused because the essay has not reached the server: the
// teacher could not read it.
constexpr char kErrNoEssay[] = "ERR_NOESSAY";

// The empty test comes first and spares the database a query for a request without a `pno`.
bool knowsLearner(PageContext& context, const QString& pno) {
  return !pno.isEmpty() && context.Accounts().Exists(pno);
}

QString html(const QString& text) {
  // toHtmlEscaped leaves the apostrophe alone, but the markup here quotes attributes with it, so
  // it is replaced as well. This has to come second: done first, the "&" of "&#39;" would itself
  // be escaped. "it's <b>" becomes "it&#39;s &lt;b&gt;".
  return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
}

// A page for the browser window, in Big5 like every page of the server.
PageReply page(const QString& title, const QString& body, int status = 200) {
  // Only the title is escaped here. The body goes in as markup, so callers must pass stored text
  // through html() before they build it.
  PageReply reply = PageReply::Html(
      "<html><head><meta http-equiv='Content-Type' content='text/html; charset=big5'>"
      "<title>" +
      html(title) +
      "</title>"
      "<style>body { font-family: sans-serif; margin: 24px; line-height: 1.6; color: #333; }"
      "h1 { color: #2c5d8f; font-size: 20px; } .note { color: #777; }"
      "pre { white-space: pre-wrap; font-family: serif; font-size: 15px; }</style>"
      "</head><body>" +
      body + "</body></html>");
  reply.status = status;
  return reply;
}

PageReply notFoundPage() { return page("找不到作業", "<p class='note'>找不到這份作業。</p>", 404); }

// One record of the list: workId, handed in ("Y"/"N"), deadline, title,
// when the text was changed, reviewed ("Y"/"N").
QString listRecord(const QueryResult& rows, size_t i) {
  const auto text = [&](const char* column) { return rows.value(i, column).toString(); };
  // The LEFT JOIN in assignmentList gives a null essayId for an assignment without a hand-in, and
  // null reads as an empty text here. An assignment "w7" not yet handed in gives
  // "w7#N#2030/6/30#My Season##N", with changedAt empty.
  const bool handedIn = !text("essayId").isEmpty();
  const bool reviewed = handedIn && !text("review").isEmpty();
  return QStringList{text("workId"), handedIn ? "Y" : "N", text("deadline"),
                     text("title"),  text("changedAt"),    reviewed ? "Y" : "N"}
      .join(QLatin1Char('#'));
}

PageReply assignmentList(PageContext& context, const QString& pno) {
  // The LEFT JOIN keeps assignments that have no hand-in; an inner join would drop just those the
  // learner still has to do. seq gives the order in which the rows were stored.
  const QueryResult rows = context.Db().Query(
      "SELECT w.workId, w.title, w.deadline, w.changedAt, f.essayId, f.review "
      "FROM essay_work w LEFT JOIN essay_work_final f ON f.pno = w.pno AND f.workId = w.workId "
      "WHERE w.pno = ? ORDER BY w.seq",
      {pno});
  // A failed query must not pass for an empty list: a learner without assignments gets a bare
  // "OK_".
  if (!rows.ok) return PageReply::Text(kErrServer);
  QStringList records;
  for (size_t i = 0; i < rows.rows.size(); ++i) records << listRecord(rows, i);
  return PageReply::Text(kOk + records.join("<@>"));
}

PageReply assignmentPage(PageContext& context, const QString& pno, const QString& workId) {
  // The query asks for the learner as well as the assignment, because the same workId may be
  // stored for several learners.
  const QueryResult rows = context.Db().Query(
      "SELECT title, deadline, body FROM essay_work WHERE pno = ? AND workId = ?", {pno, workId});
  if (rows.empty()) return notFoundPage();
  const QString title = rows.value(0, "title").toString();
  return page(title, "<h1>" + html(title) + "</h1><p class='note'>完成期限：" +
                         html(rows.value(0, "deadline").toString()) + "</p><pre>" +
                         html(rows.value(0, "body").toString()) + "</pre>");
}

PageReply essayWork(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("pno");
  const QString mode = request.Value("mode");
  if (!knowsLearner(context, pno)) {
    // The form of the refusal follows the reader: GETHTM is shown in a browser window and needs a
    // page, while other modes get an answer word. As this check comes first, an unknown learner
    // with an unknown mode gets ERR_NOTFOUND, not ERR_PARAM.
    return mode == u"GETHTM" ? notFoundPage() : PageReply::Text(kErrNotFound);
  }
  if (mode == u"GETLST") return assignmentList(context, pno);
  if (mode == u"GETHTM") return assignmentPage(context, pno, request.Value("workId"));
  return PageReply::Text(kErrParam);
}

// The essay becomes the final version of the assignment; one handed in
// before is one no longer.
PageReply setFinal(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("pno");
  const QString essayId = request.Value("essayId");
  const QString workId = request.Value("workId");
  if (!knowsLearner(context, pno) || essayId.isEmpty() || workId.isEmpty())
    return PageReply::Text(kErrNotFound);
  // The assignment is checked before the essay, so that ERR_NOESSAY is given only for an
  // assignment this learner really has.
  const QVariant assigned = context.Db().FirstField(
      "SELECT COUNT(*) FROM essay_work WHERE pno = ? AND workId = ?", {pno, workId});
  if (assigned.toLongLong() == 0) return PageReply::Text(kErrNotFound);
  // The uploaded essay must carry the same workId. An essay that is on the server but belongs to
  // another assignment is answered with ERR_NOESSAY too.
  const QVariant uploaded = context.Db().FirstField(
      "SELECT COUNT(*) FROM sync_essays WHERE pno = ? AND essayId = ? AND workId = ?",
      {pno, essayId, workId});
  if (uploaded.toLongLong() == 0) return PageReply::Text(kErrNoEssay);
  // Two tables record the final version, essay_work_final and the finalSet mark in sync_essays, so
  // both are written in one transaction. The && skips the second write when the first fails and
  // passes the failure on.
  const bool stored = context.Db().Transaction([&] {
    // The key (pno, workId) allows one hand-in for each assignment, so REPLACE drops the earlier
    // one together with its review; handing in the same essay again clears the review as well. The
    // UPDATE then touches only the new essay and those marked 'Y': if A was final and B is handed
    // in, A becomes 'N' and B 'Y', while a draft C that was never final keeps its value. The bound
    // values follow the order of the question marks, which is why essayId comes first and last.
    return context.Db().Exec(
               "INSERT OR REPLACE INTO essay_work_final (pno, workId, essayId, review) "
               "VALUES (?, ?, ?, '')",
               {pno, workId, essayId}) &&
           context.Db().Exec(
               "UPDATE sync_essays SET finalSet = CASE WHEN essayId = ? THEN 'Y' ELSE 'N' END "
               "WHERE pno = ? AND workId = ? AND (essayId = ? OR finalSet = 'Y')",
               {essayId, pno, workId, essayId});
  });
  return PageReply::Text(stored ? kOk : kErrServer);
}

// Shows one of three states: not handed in, handed in without a review, or reviewed. An unknown
// learner has no row in essay_work and so ends at the same 404 page as an unknown assignment.
PageReply teacherReview(PageContext& context, const FormRequest& request) {
  const QString pno = request.Value("pno");
  const QString workId = request.Value("workId");
  const QueryResult work =
      context.Db().Query("SELECT title FROM essay_work WHERE pno = ? AND workId = ?", {pno, workId});
  if (work.empty()) return notFoundPage();
  const QString title = work.value(0, "title").toString();
  QString body = "<h1>" + html(title) + "</h1>";
  // The join keeps the hand-in when its essay is no longer in sync_essays; newEssay is then null
  // and the page shows an empty text, with the review still below it.
  const QueryResult final = context.Db().Query(
      "SELECT f.review, e.newEssay FROM essay_work_final f LEFT JOIN sync_essays e "
      "ON e.pno = f.pno AND e.essayId = f.essayId WHERE f.pno = ? AND f.workId = ?",
      {pno, workId});
  if (final.empty()) {
    body += "<p class='note'>尚未交卷。</p>";
  } else {
    body += "<h2>您交的短文</h2><pre>" + html(final.value(0, "newEssay").toString()) + "</pre>";
    const QString review = final.value(0, "review").toString();
    body += review.isEmpty() ? QStringLiteral("<p class='note'>教師尚未批閱。</p>")
                             : "<h2>教師批閱</h2><pre>" + html(review) + "</pre>";
  }
  return page(title, body);
}

// The pictures of the topic pages under _images/.
QList<SvgPicture> topicPictures() {
  // The shared box of both tree icons. Its outline starts at 0.5 so that the one-unit stroke fills
  // whole pixels, from 0 to 11. The bar alone reads as a minus; ico_tree_1 adds an upright bar
  // that crosses it at the centre and makes a plus.
  const QByteArray treeBox =
      "<rect x='0.5' y='0.5' width='10' height='10' fill='#FFFFFF' stroke='#999999'/>"
      "<rect x='3' y='5' width='5' height='1' fill='#333333'/>";
  // The names end in .gif or .jpg although the content is SVG markup: a picture is found by the
  // name the topic pages ask for.
  return {
      {"icon_obj.gif", Svg(12, 12, "<path d='M6 1l5 5-5 5-5-5z' fill='#FFCC00'/>")},
      {"ico_tree_0.gif", Svg(11, 11, treeBox)},
      {"ico_tree_1.gif",
       Svg(11, 11, treeBox + "<rect x='5' y='3' width='1' height='5' fill='#333333'/>")},
      {"ico_del.gif",
       Svg(16, 16,
           "<rect x='3' y='4' width='10' height='11' rx='1' fill='#CC3333'/>"
           "<rect x='2' y='2' width='12' height='2' fill='#CC3333'/><rect x='6' y='0.5' "
           "width='4' height='2' fill='#CC3333'/><path d='M6 6v7M8 6v7M10 6v7' "
           "stroke='#FFFFFF'/>")},
      {"ico_bell.gif",
       Svg(14, 14,
           "<path d='M7 1c-3 0-4 2.5-4 5v3l-1.5 2h11L11 9V6c0-2.5-1-5-4-5z' fill='#FFCC00'/>"
           "<circle cx='7' cy='12.5' r='1.5' fill='#FFCC00'/>")},
      {"tab.gif",
       Svg(120, 25,
           "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' "
           "stop-color='#707888'/><stop offset='1' stop-color='#343A46'/></linearGradient>"
           "</defs><path d='M0 25V6q0-6 6-6h108q6 0 6 6v19z' fill='url(#g)'/>")},
      {"tab_line.jpg", Svg(4, 1, "<rect width='4' height='1' fill='#F39812'/>")},
      {"vlm_icon_check.gif",
       Svg(15, 15,
           "<circle cx='7.5' cy='7.5' r='7' fill='#22AA22'/><path d='M4 7.5l2.5 3 5-6' "
           "fill='none' stroke='#FFFFFF' stroke-width='2'/>")},
      {"vlm_icon_finalset.gif",
       Svg(15, 15,
           "<rect x='2' y='1' width='11' height='13' rx='1' fill='#FFFFFF' stroke='#3366CC'/>"
           "<path d='M7.5 11V5M5 7.5l2.5-2.5 2.5 2.5' fill='none' stroke='#3366CC' "
           "stroke-width='1.5'/>")},
  };
}

}  // namespace

// Storing an assignment again for the same workId and learner replaces the row. The new row gets a
// higher seq, so the assignment moves to the end of the learner's list. A hand-in is kept in a
// table of its own and stays.
bool AddEssayAssignment(Database& db, const EssayAssignment& assignment) {
  return db.Exec(
      "INSERT OR REPLACE INTO essay_work (workId, pno, title, deadline, body, changedAt) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {assignment.workId, assignment.pno, assignment.title, assignment.deadline, assignment.text,
       assignment.changedAt});
}

bool SetEssayReview(Database& db, const QString& pno, const QString& workId,
                    const QString& review) {
  // The hand-in is looked up first because an UPDATE that matches no row is no error in SQL;
  // without this test a review for an essay never handed in could seem stored.
  return !HandedInEssayId(db, pno, workId).isEmpty() &&
         db.Exec("UPDATE essay_work_final SET review = ? WHERE pno = ? AND workId = ?",
                 {review, pno, workId});
}

// Gives an empty text when nothing was handed in, which SetEssayReview relies on.
QString HandedInEssayId(Database& db, const QString& pno, const QString& workId) {
  return db
      .FirstField("SELECT essayId FROM essay_work_final WHERE pno = ? AND workId = ?",
                  {pno, workId})
      .toString();
}

void RegisterAssignmentPages(PageTable& table) {
  // The tables come before the demo row that needs them. UNIQUE (workId, pno) is what makes INSERT
  // OR IGNORE skip the demo row once it exists, and what lets AddEssayAssignment replace instead
  // of adding a second copy. The demo row names no changedAt and gets ''.
  table.AddSchema(
      "CREATE TABLE IF NOT EXISTS essay_work (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
      "workId TEXT NOT NULL, pno TEXT NOT NULL, title TEXT, deadline TEXT, body TEXT, "
      "changedAt TEXT NOT NULL DEFAULT '', UNIQUE (workId, pno));"
      "CREATE TABLE IF NOT EXISTS essay_work_final (pno TEXT NOT NULL, workId TEXT NOT NULL, "
      "essayId TEXT NOT NULL, review TEXT NOT NULL DEFAULT '', PRIMARY KEY (pno, workId));");
  // The demo campus login has one assignment to practise and hand in.
  table.AddSchema(
      QStringLiteral(
          "INSERT OR IGNORE INTO essay_work (workId, pno, title, deadline, body) VALUES "
          "('%1', '%2', 'My Favourite Season', '2030/6/30', "
          "'Write about the season you like best (about 120 words). "
          "Say what the weather is like, what you do in that season and why you like it.')")
          .arg(kDemoWorkId, kDemoCampusLogin));

  // Filled in by hand because AddPost leaves no room to set acceptsGet.
  Page work;
  work.name = "p_vlm_get_essay_work.asp";
  work.handler = essayWork;
  // The list is posted; the browser window opens one assignment's page by
  // its address.
  work.acceptsGet = true;
  table.Add(work);
  table.AddPost("p_set_essay_work_finalset.asp", setFinal);
  Page review;
  review.name = "p_get_essay_work_teacher.asp";
  review.handler = teacherReview;
  // The review page only reads and is opened by its address, so posting is switched off, unlike
  // for the page above.
  review.acceptsPost = false;
  review.acceptsGet = true;
  table.Add(review);

  AddSvgPictures(table, topicPictures());
}

}  // namespace vm::standin
