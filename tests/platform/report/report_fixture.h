#pragma once

// Small in-memory slips and lines for the engine suites: a master set of
// slips whose after-scroll event filters the lines to the current slip, as
// the pay-slip record sets are tied.

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/data/client_dataset.h"
#include "platform/report/report.h"

namespace zx::report::testing {

struct SlipData {
    std::unique_ptr<ClientDataSet> slips = std::make_unique<ClientDataSet>();
    std::unique_ptr<ClientDataSet> lines = std::make_unique<ClientDataSet>();
};

// lineCounts[i] lines for slip i+1; line j of slip i reads "L<i+1>.<j+1>".
inline SlipData makeSlips(const std::vector<int>& lineCounts) {
    SlipData d;
    d.slips->setObjectName(QStringLiteral("Slips"));
    d.slips->addField({QStringLiteral("ID"), FieldType::Integer});
    d.slips->addField({QStringLiteral("NAME"), FieldType::String, 60});
    d.slips->addField({QStringLiteral("LOGO"), FieldType::Blob});
    d.slips->createDataSet();
    d.lines->setObjectName(QStringLiteral("Lines"));
    d.lines->addField({QStringLiteral("SLIP"), FieldType::Integer});
    d.lines->addField({QStringLiteral("TEXT"), FieldType::String, 60});
    d.lines->addField({QStringLiteral("AMOUNT"), FieldType::Float});
    d.lines->createDataSet();
    for (size_t i = 0; i < lineCounts.size(); ++i) {
        const int id = int(i) + 1;
        d.slips->append();
        d.slips->fieldByName(QStringLiteral("ID")).setAsInteger(id);
        d.slips->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("Slip %1").arg(id));
        d.slips->post();
        for (int j = 0; j < lineCounts[i]; ++j) {
            d.lines->append();
            d.lines->fieldByName(QStringLiteral("SLIP")).setAsInteger(id);
            d.lines->fieldByName(QStringLiteral("TEXT"))
                .setAsString(QStringLiteral("L%1.%2").arg(id).arg(j + 1));
            d.lines->fieldByName(QStringLiteral("AMOUNT")).setAsFloat(1000.0 * (j + 1) + 0.5);
            d.lines->post();
        }
    }
    ClientDataSet* lines = d.lines.get();
    d.slips->afterScroll = [lines](Dataset& slips) {
        const int id = slips.fieldByName(QStringLiteral("ID")).asInteger();
        if (id <= 0)
            return;
        lines->setFiltered(false);
        lines->setFilter(QStringLiteral("SLIP = %1").arg(id));
        lines->setFiltered(true);
    };
    d.slips->first();
    return d;
}

inline QByteArray pngImage(int width, int height, QColor color = Qt::darkBlue) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Master "MasterData1" over the slips (height 0), group header "GH" (10 mm)
// on the slip id with a text of the slip's name, the line band "DetailData1"
// (4 mm) with the line's text, and the group footer "GF" (6 mm).
struct SlipLayout {
    Report report{QStringLiteral("rep")};
    Band* master = nullptr;
    Band* group = nullptr;
    Band* detail = nullptr;
    Band* footer = nullptr;

    explicit SlipLayout(SlipData& data) {
        report.addDatasetLink(QStringLiteral("Slips"), data.slips.get());
        report.addDatasetLink(QStringLiteral("Lines"), data.lines.get());
        Page& page = report.page();
        page.setPaper(216, 279);
        page.setMargins(10, 10, 5, 5);
        master = &page.addBand(BandKind::MasterData, QStringLiteral("MasterData1"));
        master->setDataLink(QStringLiteral("Slips"));
        group = &page.addBand(BandKind::GroupHeader, QStringLiteral("GH"));
        group->setCondition(QStringLiteral("Slips.\"ID\""));
        group->setHeightMm(10);
        auto& name = group->addMemo(QStringLiteral("MemoName"), 0, 0, 100, 5);
        name.setText(QStringLiteral("[Slips.\"NAME\"]"));
        name.setFont(9, true);
        detail = &page.addBand(BandKind::DetailData, QStringLiteral("DetailData1"));
        detail->setDataLink(QStringLiteral("Lines"));
        detail->setMaster(master);
        detail->setHeightMm(4);
        detail->addGroup(group);
        auto& text = detail->addMemo(QStringLiteral("MemoText"), 0, 0, 79, 4);
        text.setDataField(QStringLiteral("Lines"), QStringLiteral("TEXT"));
        text.setFont(8);
        text.setFrame(FrameLeft | FrameRight);
        footer = &page.addBand(BandKind::GroupFooter, QStringLiteral("GF"));
        footer->setHeightMm(6);
        group->setGroupFooter(footer);
    }

    Band& add(BandKind kind, const QString& name, double heightMm) {
        Band& band = report.page().addBand(kind, name);
        band.setHeightMm(heightMm);
        return band;
    }
};

// Every slip gets the same logo; each slip of the layout starts a page,
// headed by its logo and a boxed title, and its footer opens with a rule.
inline void headWithLogo(SlipData& data, SlipLayout& layout) {
    const QByteArray logo = pngImage(300, 200);
    for (data.slips->first(); !data.slips->eof(); data.slips->next()) {
        data.slips->edit();
        data.slips->fieldByName(QStringLiteral("LOGO")).setValue(Value(logo));
        data.slips->post();
    }
    layout.group->setStartNewPage(true);
    layout.group->setHeightMm(25);
    layout.group->addPicture(QStringLiteral("Picture1"), 150, 1.06, 35, 21)
        .setDataField(QStringLiteral("Slips"), QStringLiteral("LOGO"));
    auto& title = layout.group->addMemo(QStringLiteral("MmoTitulo"), 0, 8, 100, 5);
    title.setText(QStringLiteral("Comprobante de Nómina No."));
    title.setFont(10, true);
    title.setFrame(FrameAll);
    layout.footer->addLine(QStringLiteral("Line1"), 0, 0, 195);
}

// Band names of every page, in printing order, pages joined by "|".
inline QString bandFlow(const PreparedReport& prepared) {
    QStringList pages;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        QStringList names;
        for (const PrintedBand& band : prepared.page(p)->bands)
            names << band.name;
        pages << names.join(QLatin1Char(' '));
    }
    return pages.join(QStringLiteral(" | "));
}

inline const PrintedBand* findPrinted(const PreparedReport& prepared, const QString& name,
                                      int occurrence = 0, int* page = nullptr) {
    for (int p = 0; p < prepared.pageCount(); ++p) {
        for (const PrintedBand& band : prepared.page(p)->bands) {
            if (band.name == name && occurrence-- == 0) {
                if (page)
                    *page = p;
                return &band;
            }
        }
    }
    return nullptr;
}

}  // namespace zx::report::testing
