#include "startup/ui/ToolkitTranslations.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>

#include "startup/HtmlText.h"

namespace vm {
namespace {

// The column of a file dialog's list that holds the modified date.
constexpr int kDateColumn = 3;

// Words of the toolkit that its zh_TW catalogue leaves in English: the
// kinds of entries in the type column of the file dialogs.
class ToolkitWords : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
    static const struct {
      const char* english;
      const char16_t* chinese;
    } words[] = {
        {"Folder", u"資料夾"},   {"File Folder", u"資料夾"}, {"File", u"檔案"},
        {"%1 File", u"%1 檔案"}, {"Drive", u"磁碟機"},       {"Alias", u"捷徑"},
        {"Shortcut", u"捷徑"},
    };
    for (const auto& word : words) {
      if (qstrcmp(sourceText, word.english) == 0) return QString::fromUtf16(word.chinese);
    }
    return QString();
  }
};

// The width a list's date column needs for the widest date it draws (a
// two-digit month, day and hour), with the margins the style keeps on
// either side of a cell's text.
int DateColumnWidth(const QTreeView* view) {
  const QString widest = FileDateText(QDateTime(QDate(2026, 12, 28), QTime(12, 44)));
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  return view->fontMetrics().horizontalAdvance(widest) + 2 * margin;
}

// Gives every file dialog's list, when the dialog is shown, the date column
// drawn in Chinese and wide enough for it: the toolkit sizes that column for
// a short English date.
class FileDialogDates : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (!dialog) return false;
    for (QTreeView* view : dialog->findChildren<QTreeView*>()) {
      if (!qobject_cast<FileDateDelegate*>(view->itemDelegateForColumn(kDateColumn)))
        view->setItemDelegateForColumn(kDateColumn, new FileDateDelegate(view));
      QHeaderView* header = view->header();
      const int wanted = DateColumnWidth(view);
      if (header->count() > kDateColumn && header->sectionSize(kDateColumn) < wanted)
        header->resizeSection(kDateColumn, wanted);
    }
    return false;
  }
};

bool installToolkitCatalogue(const QLocale& locale) {
  auto* loaded = new QTranslator(QCoreApplication::instance());
  // "qt" is the toolkit's catalogue that brings in qtbase's and the other
  // modules' translations of this language.
  if (!loaded->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete loaded;
    return false;
  }
  QCoreApplication::installTranslator(loaded);
  // Asked before the catalogue (the last installed is asked first).
  QCoreApplication::installTranslator(new ToolkitWords(QCoreApplication::instance()));
  qApp->installEventFilter(new FileDialogDates(QCoreApplication::instance()));
  return true;
}

}  // namespace

bool InstallToolkitTranslations() {
  const QLocale locale = TaiwanLocale();
  QLocale::setDefault(locale);
  // Installed once and kept for the program's life (the application holds
  // only pointers).
  static const bool installed = installToolkitCatalogue(locale);
  return installed;
}

QString FileDateText(const QDateTime& time) {
  // The toolkit's short zh_TW pattern carries a day-period letter ("B") that
  // it prints as it stands; the morning or afternoon word is spelled here.
  return TaiwanLocale().toString(time, QStringLiteral("yyyy/M/d ap h:mm"));
}

QString FileDateDelegate::DisplayedText(const QModelIndex& index) const {
  const auto* model = qobject_cast<const QFileSystemModel*>(index.model());
  return model ? FileDateText(model->lastModified(index)) : index.data().toString();
}

void FileDateDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  option->text = DisplayedText(index);
}

}  // namespace vm
