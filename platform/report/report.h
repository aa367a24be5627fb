#pragma once

// The banded report engine. A layout is built in code and run over datasets:
//
//   zx::report::Report rep("frxRPlinz");
//   rep.addDatasetLink("CdsReporte", &cdsReporte);      // name used by expressions
//   rep.addVariable("gFechaI", "Reporte");
//   rep.addFunction("Function MontoEscrito(pDbValor : double):String;");
//   rep.onGetValue = [&](const QString& name, zx::Value& value) { ... };
//   rep.onUserFunction = [&](const QString& name, QList<zx::Value>& args) { ... };
//
//   zx::report::Page& page = rep.page();
//   page.setPaper(216, 279);
//   page.setMargins(10, 10, 5, 5);                       // left, right, top, bottom
//   page.setOnBeforePrint("Page1OnBeforePrint");
//   auto& master = page.addBand(BandKind::MasterData, "MasterData1");
//   master.setDataLink("CdsReporte");
//   auto& group = page.addBand(BandKind::GroupHeader, "GrH_Empleado");
//   group.setCondition("CdsReporte.\"COD_EMPL\"");
//   group.setHeightMm(25);
//   group.setStretch(true);
//   group.setOnBeforePrint("GrH_EmpleadoOnBeforePrint");
//   auto& name = group.addMemo("Memo1", 35, 0, 159, 4);  // mm: left, top, width, height
//   name.setText("[QryGnEmpre.\"NOM_EMPR\"]");
//   name.setFont(9, true);
//   name.setStretch(true);
//   auto& lines = page.addBand(BandKind::DetailData, "DetailData1");
//   lines.setDataLink("CdsReporteD");
//   lines.setMaster(&master);
//   lines.addGroup(&group);
//   group.setGroupFooter(&page.addBand(BandKind::GroupFooter, "GroupFooter2"));
//   rep.bindEvent("GrH_EmpleadoOnBeforePrint", [&](ReportObject&) {
//       rep.memo("MmoNroComp").setText(QString::number(cpbteNo));
//   });
//   rep.showReport();          // prepare and preview; or prepare() and export
//
// Events run as the layouts' scripts expect: before-print before the cells
// are filled, after-print before the child prints; showBand() prints a band
// at once from inside an event.

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/data/value.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_objects.h"

class QWidget;

namespace zx {
class Dataset;
}

namespace zx::report {

class Engine;
class PreviewWindow;

// The page of a layout: paper and margins in millimetres, and its bands in
// layout order.
class Page : public ReportObject {
  public:
    explicit Page(QString name) : ReportObject(std::move(name)) {}

    void setPaper(double widthMm, double heightMm) { paper_ = QSizeF(widthMm, heightMm); }
    QSizeF paperMm() const { return paper_; }
    void setMargins(double leftMm, double rightMm, double topMm, double bottomMm);
    double leftMarginMm() const { return left_; }
    double rightMarginMm() const { return right_; }
    double topMarginMm() const { return top_; }
    double bottomMarginMm() const { return bottom_; }

    Band& addBand(BandKind kind, const QString& name);
    const std::vector<std::unique_ptr<Band>>& bands() const { return bands_; }

    const QString& onBeforePrint() const { return beforePrint_; }
    void setOnBeforePrint(const QString& event) { beforePrint_ = event; }

  private:
    QSizeF paper_{210, 297};
    double left_ = 10, right_ = 10, top_ = 10, bottom_ = 10;
    std::vector<std::unique_ptr<Band>> bands_;
    QString beforePrint_;
};

// A function the layouts may call, registered by its declaration text
// ("Function MontoEscrito(pDbValor : double):String;").
struct FunctionDecl {
    QString declaration;
    QString name;
    QStringList parameterNames;
    QStringList parameterTypes;  // lower case: "double", "string", "integer"...
    QString resultType;          // lower case; empty for a procedure
    QString category;
    QString description;
};

struct Variable {
    QString name;
    QString category;
    Value value;  // the declared value; empty when declared without one
};

class Report {
  public:
    explicit Report(QString name);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }
    Page& page() { return page_; }
    const Page& page() const { return page_; }

    // Datasets under the names that the layout's expressions use. The engine
    // opens a closed one and leaves them open after a run.
    void addDatasetLink(const QString& userName, Dataset* dataset);
    Dataset* datasetLink(const QString& userName) const;  // nullptr when unknown

    void addVariable(const QString& name, const QString& category = {}, const Value& value = {});
    const std::vector<Variable>& variables() const { return variables_; }

    // Error with the text when the declaration cannot be read.
    void addFunction(const QString& declaration, const QString& category = {},
                     const QString& description = {});
    const FunctionDecl* findFunction(const QString& name) const;  // letter case ignored

    // Asked for the value of every variable an expression or event names,
    // with the name as spelled; the value left in `value` is used. It starts
    // as the variable's declared value.
    std::function<void(const QString& name, Value& value)> onGetValue;
    // Asked for every call of a registered function, with the name as spelled
    // in the call and the arguments; the returned value is the call's result.
    std::function<Value(const QString& name, QList<Value>& args)> onUserFunction;
    // Runs when the preview window has been made, before it shows.
    std::function<void(PreviewWindow&)> onPreview;

    using Event = std::function<void(ReportObject& sender)>;
    void bindEvent(const QString& eventName, Event handler);

    // Finding the layout's objects by name (Error when there is none).
    Band& band(const QString& name) const;
    Memo& memo(const QString& name) const;
    Picture& picture(const QString& name) const;
    Cell* findCell(const QString& name) const;
    Band* findBand(const QString& name) const;

    // For events and expressions while the report runs.
    Value variable(const QString& name);
    Value callFunction(const QString& name, QList<Value> args);
    void showBand(Band& band);  // Error outside a run
    int pageNo() const;         // 1-based page being filled, 0 outside a run

    // Runs the layout; clearLast drops the pages of the previous run first
    // (otherwise the new pages follow them). Whatever an event or request
    // raises ends the run and leaves this call; the prepared pages are then
    // dropped.
    void prepare(bool clearLast = true);
    const PreparedReport& prepared() const { return *prepared_; }
    PreparedReport& prepared() { return *prepared_; }

    // Prepares and opens the preview window (deleted when closed). The
    // window shares the prepared pages; closing it frees them, unless a new
    // run has taken their place.
    PreviewWindow* showReport(bool clearLast = true, QWidget* parent = nullptr);

  private:
    friend class Engine;
    void runEvent(const QString& eventName, ReportObject& sender);

    QString name_;
    Page page_;
    std::map<QString, Dataset*> links_;
    std::vector<Variable> variables_;
    std::vector<FunctionDecl> functions_;
    std::map<QString, Event> events_;
    std::shared_ptr<PreparedReport> prepared_;
    Engine* engine_ = nullptr;  // the run in progress
};

}  // namespace zx::report
