/*
 * Runs a month file on a worker thread while a dialog shows its progress, and also holds the file
 * dialogs for choosing such a file and saving the template. Start makes the job and the thread, a
 * timer has Poll draw the progress, and Show presents the outcome once the thread is joined.
 * Cancelling takes the same way to Show, by way of Stop. Widgets are touched on the window's
 * thread alone; the worker writes just the outcome and the finished flag.
 */
#include "window/MonthFileDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <memory>
#include <thread>

#include "batch/BatchTemplate.h"
#include "monthfile/MonthFile.h"
#include "window/BoxParts.h"
#include "window/ReaderAccess.h"
#include "window/WindowLook.h"

using WindowLook::FromUtf8;

namespace MonthFileDialog {

namespace {

namespace w = monthfile::words;

QRect ToQt(const monthfile::Rect& r) { return {r.left, r.top, r.width, r.height}; }

std::filesystem::path PathOf(const QString& path) { return monthfile::PathFromUtf8(path.toStdString()); }

class Box : public QDialog {
public:
    Box(QWidget* owner, const QString& path)
        : QDialog(owner, BoxParts::Flags)
        , path_(path)
    {
        ReaderAccess::Adopt(this);
        const monthfile::BoxLayout& at = monthfile::Layout();
        setWindowTitle(FromUtf8(w::Title));
        setFont(WindowLook::Font(form::Window.font));
        setFixedSize(at.width, at.height);

        auto* file = new QLabel(FromUtf8(monthfile::Utf8Of(PathOf(path).filename())), this);
        file->setGeometry(ToQt(at.file));
        auto* caption = new QLabel(FromUtf8(w::EncodingCaption), this);
        caption->setGeometry(ToQt(at.encodingCaption));
        encoding_ = new QComboBox(this);
        encoding_->setGeometry(ToQt(at.encoding));
        // Start casts the index to monthfile::Encoding, so the items must stand in the order of
        // its values. Filling the list selects the first item, but starts no run because the
        // signal is not connected yet.
        encoding_->addItems({FromUtf8(w::EncodingAuto), FromUtf8(w::EncodingUtf8), FromUtf8(w::EncodingCp932)});
        caption->setBuddy(encoding_);
        // A workbook's text has no encoding to choose.
        encoding_->setEnabled(!monthfile::IsWorkbookFile(PathOf(path)));
        // The name is the caption without its last character; chopped needs a text of at least
        // one.
        encoding_->setAccessibleName(FromUtf8(w::EncodingCaption).chopped(1));
        bar_ = new QProgressBar(this);
        bar_->setGeometry(ToQt(at.progress));
        // The picture's bar value is in thousandths: 250 fills a quarter.
        bar_->setRange(0, 1000);
        bar_->setTextVisible(false);
        bar_->setAccessibleName(file->text());
        count_ = new QLabel(this);
        count_->setGeometry(ToQt(at.count));
        summary_ = new QPlainTextEdit(this);
        summary_->setGeometry(ToQt(at.summary));
        summary_->setReadOnly(true);
        summary_->setAccessibleName(FromUtf8(w::Title));
        open_ = new QPushButton(FromUtf8(w::Open), this);
        open_->setGeometry(ToQt(at.open));
        folder_ = new QPushButton(FromUtf8(w::OpenFolder), this);
        folder_->setGeometry(ToQt(at.openFolder));
        closeOrCancel_ = new QPushButton(this);
        closeOrCancel_->setGeometry(ToQt(at.closeOrCancel));
        notice_ = ReaderAccess::CreateNotice(this);
        setTabOrder(encoding_, summary_);
        setTabOrder(summary_, open_);
        setTabOrder(open_, folder_);
        setTabOrder(folder_, closeOrCancel_);

        connect(closeOrCancel_, &QPushButton::clicked, this, [this] {
            if (Running()) {
                Cancel();
            } else {
                accept();
            }
        });
        // Another encoding is another reading of the same file.
        connect(encoding_, &QComboBox::currentIndexChanged, this, [this] { Start(); });
        // result_ is read at the click, so the button opens the latest run's file; Draw enables it
        // only where the picture says there is one to open.
        connect(open_, &QPushButton::clicked, this,
                [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(monthfile::Utf8Of(result_)))); });
        connect(folder_, &QPushButton::clicked, this, [this] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(monthfile::Utf8Of(result_.parent_path()))));
        });
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        // Comes last, as it draws into the widgets and starts the timer connected above.
        Start();
    }

    // Destroying a std::thread that is still joinable ends the program, so the run is joined here
    // however the box goes.
    ~Box() override { Stop(); }

    // Escape while the file runs is 中止: the box stays to say so.
    void reject() override
    {
        if (Running()) {
            Cancel();
            return;
        }
        QDialog::reject();
    }

protected:
    // The close box closes it, stopping the run first.
    void closeEvent(QCloseEvent* event) override
    {
        // QDialog::closeEvent calls reject(). Were the run not stopped first, reject() would take
        // it for a cancel and keep the box open.
        Stop();
        QDialog::closeEvent(event);
    }

    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // 中止 is the one thing to do while it runs.
        if (Running()) closeOrCancel_->setFocus();
    }

private:
    // True from the start until the join, not until the work ends: a run done after 20 ms still
    // counts as running until Poll joins it at the next tick.
    bool Running() const { return worker_.joinable(); }

    void Start()
    {
        // The old thread must be joined first: it uses job_, and assigning over a joinable thread
        // ends the program.
        Stop();
        result_.clear();
        const auto encoding = static_cast<monthfile::Encoding>(encoding_->currentIndex());
        job_ = std::make_unique<monthfile::MonthFileJob>(PathOf(path_), encoding);
        // Reset before the thread starts; later, it could wipe out the flag of a run that had
        // already ended, and Poll would wait for good.
        finished_ = false;
        summary_->clear();
        Draw(monthfile::RunningPicture(job_->Now()));
        ReaderAccess::Announce(notice_, FromUtf8(monthfile::Utf8Of(PathOf(path_).filename()) + " の処理を始めました。"));
        worker_ = std::thread([this] {
            // The outcome is complete before the flag is set, so whoever sees the flag finds all
            // of it.
            outcome_ = job_->Run();
            finished_ = true;
        });
        timer_.start(50);
        closeOrCancel_->setFocus();
    }

    // The worker ends before anything it uses goes.
    void Stop()
    {
        // May be called again or with no run at all, as in the first Start. The join holds up the
        // window until the job heeds the cancel and Run returns.
        timer_.stop();
        if (job_) job_->Cancel();
        if (worker_.joinable()) worker_.join();
    }

    // The run stopped, and what it came to shown: a run that ended just
    // before 中止 reached it shows its result.
    void Cancel()
    {
        Stop();
        Show(outcome_);
    }

    void Poll()
    {
        // A run that ends just after this drawing does no harm, as Show draws the end picture over
        // it.
        Draw(monthfile::RunningPicture(job_->Now()));
        if (!finished_) return;
        timer_.stop();
        // The worker has nothing left to do, so this hardly waits; it makes Running() false, and
        // the button now closes the box.
        worker_.join();
        Show(outcome_);
    }

    void Draw(const monthfile::BoxPicture& p)
    {
        bar_->setValue(p.bar);
        count_->setText(FromUtf8(p.count));
        open_->setEnabled(p.canOpen);
        folder_->setEnabled(p.canOpen);
        closeOrCancel_->setText(FromUtf8(p.running ? w::Cancel : w::Close));
    }

    void Show(const monthfile::Outcome& outcome)
    {
        const monthfile::BoxPicture p = monthfile::EndPicture(outcome, "\n");
        Draw(p);
        summary_->setPlainText(FromUtf8(p.summary));
        // Otherwise result_ stays empty, as Start left it.
        if (p.canOpen) result_ = outcome.result;
        (p.canOpen ? open_ : closeOrCancel_)->setFocus();
        ReaderAccess::Announce(notice_, FromUtf8(p.summary));
    }

    QString path_;
    QComboBox* encoding_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* count_ = nullptr;
    QPlainTextEdit* summary_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* folder_ = nullptr;
    QPushButton* closeOrCancel_ = nullptr;
    QWidget* notice_ = nullptr;
    QTimer timer_;
    // Now and Cancel are called from the window's thread while Run is on the worker, so the job
    // must bear both at once.
    std::unique_ptr<monthfile::MonthFileJob> job_;
    std::thread worker_;
    std::atomic<bool> finished_{false};
    // The worker's to write until it is joined; the window reads it only after that.
    monthfile::Outcome outcome_;
    std::filesystem::path result_;
};

// The month files the box opens: CSV and workbooks.
QString OpenFilter()
{
    std::string patterns;
    // Joined by single spaces, as Qt's filters want them: "*.a" and "*.b" would give "name (*.a
    // *.b)".
    for (const std::string_view p : w::FilePatterns) patterns += (patterns.empty() ? "" : " ") + std::string(p);
    return FromUtf8(std::string(w::FileFilterName) + " (" + patterns + ")");
}

QString CsvFilter() { return FromUtf8(std::string(w::TemplateFilterName) + " (*.csv)"); }

}  // namespace

void Run(QWidget* owner, const QString& path)
{
    Box box(owner, path);
    BoxParts::RunOver(box, owner);
}

void ChooseAndRun(QWidget* owner)
{
    const QString path = QFileDialog::getOpenFileName(owner, FromUtf8(w::Title), QString(), OpenFilter());
    // A cancelled dialog gives an empty path.
    if (!path.isEmpty()) Run(owner, path);
}

void SaveTemplate(QWidget* owner)
{
    const QString path =
        QFileDialog::getSaveFileName(owner, FromUtf8(w::TemplateItem).chopped(1), FromUtf8(TemplateFileName(TTextEncoding::Utf8)), CsvFilter());
    if (path.isEmpty()) return;
    // A value here is the message of what went wrong; a template that was saved gives none, and
    // nothing is shown.
    if (const auto problem = monthfile::SaveTemplate(PathOf(path)))
        QMessageBox::warning(owner, FromUtf8(w::TemplateItem).chopped(1), FromUtf8(*problem));
}

}  // namespace MonthFileDialog
