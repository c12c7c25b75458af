#include "DropImportFakes.h"

#include "fileops/DropImportMail.h"
#include "fileops/DropImportResolver.h"
#include "support/EventLoop.h"
#include "support/TempTree.h"

#include <QFileInfo>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

class DropImportMailTest : public ::testing::Test
{
protected:
    // The failure alert is posted to the queue after the completion; it runs here, while this
    // case's alert still exists, never in a later case.
    ~DropImportMailTest() override { drainEvents(); }

    void SetUp() override
    {
        services = testServices(time, runner, &alert, tree.folder(QStringLiteral("staging")));
        services.promiseReader = &promises;
        services.mailSource = &mail;
        services.promisedFileWaitSeconds = 0.2;
    }

    void dropMessage(const QByteArray &title = {})
    {
        QMimeData mime;
        mime.setData("com.apple.mail.PasteboardTypeMessageTransfer", "");
        mime.setData("public.url", "message:%3Cid-1234@host%3E");
        if (!title.isEmpty())
            mime.setData("public.url-name", title);
        DropImportResolver::resolveURLs(mime, nullptr, recorder.completion(), services);
    }

    void settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
    }

    TempTree tree;
    FakeTime time;
    InlineRunner runner;
    CountingAlert alert;
    FakePromiseReader promises;
    FakeMailSource mail;
    RecordingCompletion recorder;
    DropImportServices services;
};

TEST_F(DropImportMailTest, MessageURLAndIdCandidates)
{
    QMimeData mime;
    mime.setData("public.url", "message:%3Cid%3E");
    EXPECT_FALSE(DropImportResolver::mailMessageURL(mime)) << "without the mail type";
    mime.setData("com.apple.mail.PasteboardTypeMessageTransfer", "");
    EXPECT_TRUE(DropImportResolver::mailMessageURL(mime));
    mime.setData("public.url", "https://example.org/");
    EXPECT_FALSE(DropImportResolver::mailMessageURL(mime)) << "a web link is not a mail drop";

    EXPECT_EQ(DropImportResolver::mailMessageIdCandidates(QUrl("message:%3Cid-1234%3E")),
              QStringList({"<id-1234>", "id-1234"}));
    EXPECT_EQ(DropImportResolver::mailMessageIdCandidates(QUrl("message:plain")), QStringList({"plain", "plain"}));
    EXPECT_TRUE(DropImportResolver::mailMessageIdCandidates(QUrl("message:%FF%FE")).isEmpty());
    EXPECT_TRUE(DropImportResolver::mailMessageIdCandidates(QUrl("message:")).isEmpty());
}

TEST_F(DropImportMailTest, ExportAloneWritesTheMessageNamedAfterItsTitle)
{
    mail.byId.insert(QStringLiteral("id-1234@host"), {QStringLiteral("Subject: hi\r\n\r\nbody"), std::nullopt});
    dropMessage("Re: plan/notes");
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    const Delivery delivery = recorder.deliveries.first();
    ASSERT_EQ(delivery.urls.size(), 1);
    EXPECT_EQ(delivery.urls.first().fileName(), QStringLiteral("Re plan notes.eml"));
    QFile file(delivery.urls.first().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Subject: hi\r\n\r\nbody"));
    EXPECT_EQ(mail.askedIds, QStringList({"<id-1234@host>", "id-1234@host"}));
    EXPECT_TRUE(delivery.onMainThread);
}

TEST_F(DropImportMailTest, SelectedMessageComesFirstAndNoTitleGivesMailMessage)
{
    mail.selected = QStringLiteral("selected source");
    dropMessage();
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    EXPECT_EQ(recorder.deliveries.first().urls.value(0).fileName(), QStringLiteral("Mail Message.eml"));
    EXPECT_TRUE(mail.askedIds.isEmpty());
}

TEST_F(DropImportMailTest, FailedExportEndsEmptyWithTheAlert)
{
    testing::internal::CaptureStdout();
    dropMessage();
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    drainEvents();
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    EXPECT_TRUE(log.contains("Mail message export failed; no promise receiver"));
    EXPECT_TRUE(log.contains("reason=mail-eml-export-failed count=0 mainThread=false"));
    EXPECT_TRUE(log.contains("mode=async"));
    EXPECT_EQ(alert.shown, 1);
    EXPECT_TRUE(stagingFolders(tree.path("staging")).isEmpty());
}

TEST_F(DropImportMailTest, PromiseThatArrivesFirstWinsAndTheLateExportIsDiscarded)
{
    auto receiver = std::make_shared<FakePromiseReceiver>();
    promises.list.append(receiver);
    mail.selected = QStringLiteral("late source");
    mail.closeGate();
    testing::internal::CaptureStdout();
    dropMessage();
    receiver->answer(QStringLiteral("Message.eml"));
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    mail.openGate();
    settle();
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());

    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_EQ(recorder.deliveries.first().urls.value(0).fileName(), QStringLiteral("Message.eml"));
    EXPECT_TRUE(log.contains("mail racing promise and AppleScript count=1"));
    EXPECT_TRUE(log.contains("reason=mail-file-promise count=1"));
    EXPECT_EQ(log.count("mail export elapsed="), 1);
    EXPECT_EQ(stagingFolders(tree.path("staging")).size(), 1) << "the unused export is removed";
}

TEST_F(DropImportMailTest, EmptyPromiseLeavesTheDecisionToTheExport)
{
    auto receiver = std::make_shared<FakePromiseReceiver>();
    promises.list.append(receiver);
    mail.selected = QStringLiteral("source");
    mail.closeGate();
    testing::internal::CaptureStdout();
    dropMessage();
    time.advance(1000);
    drainEvents();
    EXPECT_TRUE(recorder.deliveries.isEmpty());
    mail.openGate();
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    settle();
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(recorder.deliveries.size(), 1);
    EXPECT_EQ(recorder.deliveries.first().urls.size(), 1);
    EXPECT_TRUE(log.contains("resolveURLs: mail promise empty"));
    EXPECT_TRUE(log.contains("reason=mail-eml-export count=1"));
}

TEST_F(DropImportMailTest, ExportFailingFirstEndsTheDropAndDropsTheLatePromise)
{
    auto receiver = std::make_shared<FakePromiseReceiver>();
    promises.list.append(receiver);
    dropMessage();
    ASSERT_TRUE(waitUntil([&] { return !recorder.deliveries.isEmpty(); }));
    EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
    receiver->answer(QStringLiteral("Late.eml"));
    settle();
    EXPECT_EQ(recorder.deliveries.size(), 1);
    EXPECT_TRUE(stagingFolders(tree.path("staging")).isEmpty()) << "the promise's unused files are removed";
}

TEST_F(DropImportMailTest, AMailApplicationThatNeverAnswersEndsTheDropAtTheDeadline)
{
    struct Case
    {
        const char *name;
        bool withPromise; // a promise receiver that never answers either
    };
    for (const Case c : {Case{"export alone", false}, Case{"race with a silent promise", true}}) {
        SCOPED_TRACE(c.name);
        FakeMailSource silent;
        services.mailSource = &silent;
        promises.list.clear();
        if (c.withPromise)
            promises.list.append(std::make_shared<FakePromiseReceiver>());
        recorder.deliveries.clear();
        alert.shown = 0;
        silent.selected = QStringLiteral("too late");
        silent.closeGate();
        testing::internal::CaptureStdout();
        dropMessage();

        time.advance(qint64(services.mailExportWaitSeconds * 1000) - 1);
        drainEvents();
        EXPECT_TRUE(recorder.deliveries.isEmpty()) << "still waiting just before the deadline";
        time.advance(1);
        drainEvents();
        ASSERT_EQ(recorder.deliveries.size(), 1);
        EXPECT_TRUE(recorder.deliveries.first().urls.isEmpty());
        EXPECT_EQ(alert.shown, 1);

        silent.openGate(); // the answer that comes after all is not used
        settle();
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_EQ(recorder.deliveries.size(), 1);
        EXPECT_TRUE(log.contains("Mail message export timed out"));
        EXPECT_TRUE(log.contains("reason=mail-eml-export-failed count=0"));
        EXPECT_TRUE(stagingFolders(tree.path("staging")).isEmpty()) << "the late export is removed";
        EXPECT_EQ(time.pendingCount(), 0);
    }
}

} // namespace
