#include "window/MonthFileDialog.h"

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
        encoding_->addItems({FromUtf8(w::EncodingAuto), FromUtf8(w::EncodingUtf8), FromUtf8(w::EncodingCp932)});
        caption->setBuddy(encoding_);
        encoding_->setAccessibleName(FromUtf8(w::EncodingCaption).chopped(1));
        bar_ = new QProgressBar(this);
        bar_->setGeometry(ToQt(at.progress));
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
                Stop();
                Show(monthfile::Outcome{monthfile::Outcome::Kind::Cancelled, {}, {std::string(w::Cancelled)}});
            } else {
                accept();
            }
        });
        // Another encoding is another reading of the same file.
        connect(encoding_, &QComboBox::currentIndexChanged, this, [this] { Start(); });
        connect(open_, &QPushButton::clicked, this,
                [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(monthfile::Utf8Of(result_)))); });
        connect(folder_, &QPushButton::clicked, this, [this] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(monthfile::Utf8Of(result_.parent_path()))));
        });
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        Start();
    }

    ~Box() override { Stop(); }

    void reject() override
    {
        Stop();
        QDialog::reject();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        // 中止 is the one thing to do while it runs.
        if (Running()) closeOrCancel_->setFocus();
    }

private:
    bool Running() const { return worker_.joinable(); }

    void Start()
    {
        Stop();
        result_.clear();
        const auto encoding = static_cast<monthfile::Encoding>(encoding_->currentIndex());
        job_ = std::make_unique<monthfile::MonthFileJob>(PathOf(path_), encoding);
        finished_ = false;
        summary_->clear();
        open_->setEnabled(false);
        folder_->setEnabled(false);
        closeOrCancel_->setText(FromUtf8(w::Cancel));
        bar_->setValue(0);
        count_->setText(FromUtf8("読み込み中…"));
        ReaderAccess::Announce(notice_, FromUtf8(monthfile::Utf8Of(PathOf(path_).filename()) + " の処理を始めました。"));
        worker_ = std::thread([this] {
            outcome_ = job_->Run();
            finished_ = true;
        });
        timer_.start(50);
        closeOrCancel_->setFocus();
    }

    void Stop()
    {
        timer_.stop();
        if (job_) job_->Cancel();
        if (worker_.joinable()) worker_.join();
    }

    void Poll()
    {
        const monthfile::Progress p = job_->Now();
        const int share = p.bytesTotal > 0 ? static_cast<int>(1000.0 * static_cast<double>(p.bytesDone) /
                                                              static_cast<double>(p.bytesTotal))
                                           : 0;
        bar_->setValue(std::min(share, 1000));
        count_->setText(QString::number(static_cast<qulonglong>(p.records)) + FromUtf8(" 件処理済み（") +
                        QString::number(share / 10) + FromUtf8("%）"));
        if (!finished_) return;
        timer_.stop();
        worker_.join();
        Show(outcome_);
    }

    void Show(const monthfile::Outcome& outcome)
    {
        std::string text;
        for (const std::string& line : outcome.lines) text += line + "\n";
        if (!outcome.errors.empty()) {
            text += "最初のエラー：\n";
            for (const std::string& e : outcome.errors) text += "  " + e + "\n";
        }
        summary_->setPlainText(FromUtf8(text));
        const bool done = outcome.kind == monthfile::Outcome::Kind::Done;
        if (done) {
            result_ = outcome.result;
            bar_->setValue(1000);
        }
        open_->setEnabled(done);
        folder_->setEnabled(done);
        closeOrCancel_->setText(FromUtf8(w::Close));
        (done ? open_ : closeOrCancel_)->setFocus();
        ReaderAccess::Announce(notice_, FromUtf8(text));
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
    std::unique_ptr<monthfile::MonthFileJob> job_;
    std::thread worker_;
    std::atomic<bool> finished_{false};
    monthfile::Outcome outcome_;
    std::filesystem::path result_;
};

QString CsvFilter() { return FromUtf8(std::string(w::FileFilterName) + " (*.csv *.txt)"); }

}  // namespace

void Run(QWidget* owner, const QString& path)
{
    Box box(owner, path);
    BoxParts::RunOver(box, owner);
}

void ChooseAndRun(QWidget* owner)
{
    const QString path = QFileDialog::getOpenFileName(owner, FromUtf8(w::Title), QString(), CsvFilter());
    if (!path.isEmpty()) Run(owner, path);
}

void SaveTemplate(QWidget* owner)
{
    const QString path =
        QFileDialog::getSaveFileName(owner, FromUtf8(w::TemplateItem).chopped(1), FromUtf8(w::TemplateName), CsvFilter());
    if (path.isEmpty()) return;
    if (const auto problem = monthfile::SaveTemplate(PathOf(path)))
        QMessageBox::warning(owner, FromUtf8(w::TemplateItem).chopped(1), FromUtf8(*problem));
}

}  // namespace MonthFileDialog
