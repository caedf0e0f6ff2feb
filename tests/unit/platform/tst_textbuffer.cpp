#include "platform/TextBuffer.h"
#include "support/TestMain.h"

#include <QRandomGenerator>

using platform::TextBuffer;

namespace {

// The paragraphs of a text found the slow way: split at every line break.
QStringList paragraphsOf(const QString& text)
{
    QStringList paragraphs{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const qsizetype length = platform::lineBreakLength(text, i)) {
            paragraphs.append(QString());
            i += length - 1;
        } else {
            paragraphs.last() += text[i];
        }
    }
    return paragraphs;
}

QStringList paragraphsOf(const TextBuffer& buffer)
{
    QStringList paragraphs;
    for (int i = 0; i < buffer.paragraphCount(); ++i)
        paragraphs.append(buffer.paragraphText(i).toString());
    return paragraphs;
}

struct Replacement {
    int from;
    int length;
    QString with;
};

} // namespace

Q_DECLARE_METATYPE(Replacement)

class TextBufferTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every replacement keeps the paragraphs those of the text, and says which changed: the
    // ones before and after that range are the same text as before it.
    void replacementsKeepTheParagraphs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Replacement>("replacement");
        const QString mixed = QStringLiteral("ab\r\ncd\ref\ngh\u2029ij\u2028kl");
        QTest::newRow("a letter in a line") << mixed << Replacement{4, 0, QStringLiteral("x")};
        QTest::newRow("between CR and LF") << mixed << Replacement{3, 0, QStringLiteral("x")};
        QTest::newRow("the CR of a CR LF removed") << mixed << Replacement{2, 1, QString()};
        QTest::newRow("the LF of a CR LF removed") << mixed << Replacement{3, 1, QString()};
        QTest::newRow("an LF after a lone CR") << mixed << Replacement{7, 0, QStringLiteral("\n")};
        QTest::newRow("a CR before a lone LF") << mixed << Replacement{9, 0, QStringLiteral("\r")};
        QTest::newRow("text between a CR and an LF removed")
            << QStringLiteral("a\rxy\nb") << Replacement{2, 2, QString()};
        QTest::newRow("breaks replaced by breaks")
            << mixed << Replacement{1, 10, QStringLiteral("\n\r\r\n\u2029")};
        QTest::newRow("all replaced") << mixed << Replacement{0, 20, QStringLiteral("\r\n\r\n")};
        QTest::newRow("inserted at the end") << mixed << Replacement{20, 0, QStringLiteral("\r")};
        QTest::newRow("beyond the end, clamped") << mixed << Replacement{99, 5, QStringLiteral("\n")};
        QTest::newRow("empty lines") << QStringLiteral("\r\n").repeated(6)
                                     << Replacement{5, 3, QStringLiteral("\r")};
    }
    void replacementsKeepTheParagraphs()
    {
        QFETCH(QString, text);
        QFETCH(Replacement, replacement);
        TextBuffer buffer;
        buffer.setText(text);
        const QStringList before = paragraphsOf(buffer);
        QCOMPARE(before, paragraphsOf(text));

        const auto change = buffer.replace(replacement.from, replacement.length, replacement.with);
        const int from = std::min(replacement.from, int(text.size()));
        text.replace(from, replacement.length, replacement.with);
        QCOMPARE(buffer.text(), text);
        const QStringList after = paragraphsOf(text);
        QCOMPARE(paragraphsOf(buffer), after);
        QCOMPARE(after.size() - before.size(), change.added - change.removed);
        QCOMPARE(after.mid(0, change.first), before.mid(0, change.first));
        QCOMPARE(after.mid(change.first + change.added), before.mid(change.first + change.removed));
    }

    // Random edits of random texts made of line breaks and letters, each checked against the
    // text split anew; the starts and ends agree with the positions in the text. Runs of letters
    // put breaks beyond the few characters around an edit that are looked at.
    void randomEdits()
    {
        const QStringList pieces = {QStringLiteral("\r"), QStringLiteral("\n"),
                                    QStringLiteral("\r\n"), QStringLiteral("\u2029"),
                                    QStringLiteral("a"), QStringLiteral("墨"),
                                    QStringLiteral("quill")};
        QRandomGenerator random(20261213);
        const auto randomText = [&](int pieceCount) {
            QString text;
            for (int i = 0; i < pieceCount; ++i)
                text += pieces[random.bounded(int(pieces.size()))];
            return text;
        };
        for (int round = 0; round < 300; ++round) {
            QString text = randomText(random.bounded(12));
            TextBuffer buffer;
            buffer.setText(text);
            for (int edit = 0; edit < 8; ++edit) {
                const int from = random.bounded(int(text.size()) + 1);
                const int length = random.bounded(int(text.size()) - from + 1);
                const QString with = randomText(random.bounded(4));
                buffer.replace(from, length, with);
                text.replace(from, length, with);
                QCOMPARE(paragraphsOf(buffer), paragraphsOf(text));
                for (int i = 0; i < buffer.paragraphCount(); ++i) {
                    const int start = buffer.paragraphStart(i);
                    QCOMPARE(buffer.paragraphAt(start), i);
                    QCOMPARE(buffer.paragraphAt(buffer.paragraphEnd(i)), i);
                    QVERIFY(i == 0 || platform::lineBreakLength(text, start - 1) > 0);
                }
            }
        }
    }
};

QUILLPAD_TEST_MAIN(TextBufferTest)
#include "tst_textbuffer.moc"
