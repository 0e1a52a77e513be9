// A small window another program's files are dragged from, as from a file
// manager: a press in it starts a drag (XDND on X11) of the files named on
// the command line, or with --text of a plain text. Once the drag is over
// it writes what the window it was dropped on did - "copy", "move",
// "link" or "ignore" (refused, or dropped on no window that takes it) -
// and ends. A drop that was taken is over when the window that took it
// says it has finished (the files are read from this program until then);
// "unfinished" (status 1) when it does not say so within 30 seconds.
//   dragsource FILE...
//   dragsource --text TEXT
// The window, titled "dragsource", lies at the top left of the screen.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Source : public QWidget
{
public:
    explicit Source(QMimeData *(*make)(const QStringList &), QStringList items)
        : m_make(make)
        , m_items(std::move(items))
    {
        setWindowTitle(QStringLiteral("dragsource"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_dragged)
            return;
        m_dragged = true;
        auto *drag = new QDrag(this);
        drag->setMimeData(m_make(m_items));
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        const char *said = done == Qt::CopyAction ? "copy"
            : done == Qt::MoveAction              ? "move"
            : done == Qt::LinkAction              ? "link"
                                                  : "ignore";
        if (done == Qt::IgnoreAction) {
            say(said, 0);
            return;
        }
        // exec() returns once the drop is sent. Qt lets the drag go when
        // the target's XdndFinished comes; the data stays here till then.
        connect(drag, &QObject::destroyed, this, [said] { say(said, 0); });
        QTimer::singleShot(30000, this, [] { say("unfinished", 1); });
    }

private:
    static void say(const char *what, int status)
    {
        std::printf("%s\n", what);
        std::fflush(stdout);
        QApplication::exit(status);
    }

    QMimeData *(*m_make)(const QStringList &);
    QStringList m_items;
    bool m_dragged = false;
};

QMimeData *files(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

QMimeData *text(const QStringList &items)
{
    auto *mime = new QMimeData;
    mime->setText(items.join(u' '));
    return mime;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList items = QApplication::arguments().mid(1);
    bool asText = false;
    if (!items.isEmpty() && items.first() == u"--text") {
        asText = true;
        items.removeFirst();
    }
    if (items.isEmpty()) {
        std::fputs("usage: dragsource FILE... | dragsource --text TEXT\n", stderr);
        return 2;
    }
    Source source(asText ? text : files, items);
    source.setGeometry(10, 10, 120, 80);
    source.show();
    return app.exec();
}
