/*
 * Keeps pages as compressed records, one after another, in a temporary file. append flattens a
 * page with encode, compresses it and returns the place that read later needs to find, unpack and
 * decode it. Values are written as raw memory in the machine's own byte order, with no field names
 * or version, so encode and decode must agree on order and types. Both calls use the same buffer
 * and file position, so they must not overlap.
 */
#include "platform/report/page_spool.h"

#include <QDir>
#include <cstring>

#include "platform/runtime/exceptions.h"

namespace zx::report {

namespace {

class Writer {
  public:
    explicit Writer(QByteArray& out) : out_(out) { out_.clear(); }

    // For rects, points and strings the plain overloads below win over this template. It would
    // copy a QString's own bytes, which hold a pointer and not the text.
    template <typename T>
    void put(T value) {
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void put(const QRectF& r) {
        put(r.x());
        put(r.y());
        put(r.width());
        put(r.height());
    }
    void put(const QPointF& p) {
        put(p.x());
        put(p.y());
    }
    void put(const QString& text) {
        // The length counts UTF-16 units, not bytes: "ab" takes 4 + 4 bytes.
        put(quint32(text.size()));
        out_.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }

  private:
    QByteArray& out_;
};

// The first read past the end clears ok_ for good. Later reads then move nothing and give zeros or
// empty texts, so decode can check once at the end.
class Reader {
  public:
    explicit Reader(const QByteArray& in) : data_(in.constData()), end_(data_ + in.size()) {}

    bool ok() const { return ok_; }

    template <typename T>
    T get() {
        T value{};
        take(&value, sizeof value);
        return value;
    }
    QRectF rect() {
        // Separate declarations fix the reading order; as arguments of one call, the four reads
        // could run in any order.
        const double x = get<double>(), y = get<double>(), w = get<double>(), h = get<double>();
        return QRectF(x, y, w, h);
    }
    QPointF point() {
        const double x = get<double>(), y = get<double>();
        return QPointF(x, y);
    }
    QString text() {
        const quint32 size = get<quint32>();
        // Checked before allocating, so a wrong length cannot ask for more than the data holds:
        // with 10 bytes left, at most 5 units pass.
        if (!ok_ || size > quint32((end_ - data_) / 2)) {
            ok_ = false;
            return {};
        }
        QString text(qsizetype(size), Qt::Uninitialized);
        take(text.data(), size * 2);
        return text;
    }
    // A count of items of at least `bytes` bytes each that the rest can hold.
    quint32 count(size_t bytes) {
        const quint32 n = get<quint32>();
        if (!ok_ || n > (end_ - data_) / bytes)
            ok_ = false;
        // Zero on failure, so that the caller's resize stays small and its loop does not run.
        return ok_ ? n : 0;
    }

  private:
    void take(void* to, size_t size) {
        if (!ok_ || size_t(end_ - data_) < size) {
            ok_ = false;
            return;
        }
        std::memcpy(to, data_, size);
        data_ += size;
    }

    const char* data_;
    const char* end_;
    bool ok_ = true;
};

enum : quint8 { kClip = 1, kWrap = 2, kDirect = 4, kContinued = 8 };

void encode(const PreparedPage& page, QByteArray& out) {
    Writer w(out);
    w.put(page.size.width());
    w.put(page.size.height());
    w.put(quint8(page.finished));
    w.put(quint32(page.ops.size()));
    for (const DrawOp& op : page.ops) {
        w.put(quint8(op.kind));
        w.put(quint8(op.hAlign));
        w.put(quint8(op.vAlign));
        // Four flags share a byte: clip and direct together give 1 + 4 = 5.
        w.put(quint8((op.clip ? kClip : 0) | (op.wrap ? kWrap : 0) | (op.direct ? kDirect : 0) |
                     (op.continued ? kContinued : 0)));
        w.put(op.frame);
        w.put(op.ownRules);
        w.put(op.font);
        w.put(qint32(op.image));
        w.put(op.rect);
        if (op.direct)
            w.put(op.textOrigin);
        w.put(op.text);
    }
    w.put(quint32(page.bands.size()));
    for (const PrintedBand& band : page.bands) {
        w.put(band.name);
        w.put(band.top);
        w.put(band.height);
    }
    w.put(quint32(page.rules.size()));
    for (const Rule& rule : page.rules) {
        w.put(rule.line.p1());
        w.put(rule.line.p2());
        w.put(rule.width);
    }
}

bool decode(const QByteArray& in, PreparedPage& page) {
    Reader r(in);
    const double width = r.get<double>(), height = r.get<double>();
    page.size = QSizeF(width, height);
    page.finished = r.get<quint8>() != 0;
    // The smallest op: six single bytes, 2 for the font, 4 for the image, 32 for the rect and 4
    // for an empty text's length make 48. Like the 20 and 40 below, it must follow changes in
    // encode.
    page.ops.resize(r.count(48));
    for (DrawOp& op : page.ops) {
        op.kind = DrawOp::Kind(r.get<quint8>());
        op.hAlign = HAlign(r.get<quint8>());
        op.vAlign = VAlign(r.get<quint8>());
        const quint8 flags = r.get<quint8>();
        op.clip = flags & kClip;
        op.wrap = flags & kWrap;
        op.direct = flags & kDirect;
        op.continued = flags & kContinued;
        op.frame = r.get<quint8>();
        op.ownRules = r.get<quint8>();
        op.font = r.get<quint16>();
        op.image = r.get<qint32>();
        op.rect = r.rect();
        // The origin is stored for direct ops alone, so the flags have to be read before this
        // point.
        if (op.direct)
            op.textOrigin = r.point();
        op.text = r.text();
    }
    page.bands.resize(r.count(20));
    for (PrintedBand& band : page.bands) {
        band.name = r.text();
        band.top = r.get<double>();
        band.height = r.get<double>();
    }
    page.rules.resize(r.count(40));
    for (Rule& rule : page.rules) {
        const QPointF a = r.point(), b = r.point();
        rule.line = QLineF(a, b);
        rule.width = r.get<double>();
    }
    return r.ok();
}

}  // namespace

// folder_ is declared before file_ and so is ready when the file's name is built from it.
// QTemporaryFile replaces the XXXXXX to make the name unique.
PageSpool::PageSpool()
    : folder_(QDir::tempPath()),
      file_(QDir(folder_).filePath(QStringLiteral("zxreport-XXXXXX.pages"))) {
    if (!file_.open())
        fail(QStringLiteral("crear"));
}

void PageSpool::fail(const QString& what) const {
    // Named by its folder: the open file has no name of its own there.
    throw Error(QStringLiteral("No se puede %1 el archivo temporal del informe en %2: %3")
                    .arg(what, QDir::toNativeSeparators(folder_), file_.errorString()));
}

std::pair<qint64, qint64> PageSpool::append(const PreparedPage& page) {
    encode(page, buffer_);
    // Texts and positions repeat from cell to cell: the fastest compression
    // takes a page to about a quarter, for a tenth of a millisecond.
    const QByteArray packed = qCompress(buffer_, 1);
    // The seek is needed because a read may have moved the position. end_ advances after a full
    // write, so the next append overwrites a failed one. A first page of 500 packed bytes returns
    // {0, 500}, and the next starts at 500.
    if (!file_.seek(end_) || file_.write(packed) != packed.size())
        fail(QStringLiteral("escribir"));
    const qint64 offset = end_;
    end_ += packed.size();
    return {offset, packed.size()};
}

// Takes a pair that append returned: the compressed block can be unpacked only as a whole, from
// its start.
PreparedPage PageSpool::read(qint64 offset, qint64 length) {
    PreparedPage page;
    if (!file_.seek(offset))
        fail(QStringLiteral("leer"));
    const QByteArray packed = file_.read(length);
    if (packed.size() == length)
        buffer_ = qUncompress(packed);
    // The length is tested first because a short read leaves an earlier page in buffer_. Empty
    // means that unpacking failed, since even a page without ops, bands or rules encodes to 29
    // bytes.
    if (packed.size() != length || buffer_.isEmpty() || !decode(buffer_, page))
        fail(QStringLiteral("leer"));
    return page;
}

}  // namespace zx::report
