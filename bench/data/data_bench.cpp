// Costs of the slip filter and of repeated searches on sets of growing size.
// Each benchmark iteration makes 10,000 operations; the figures must grow far
// less than the sets do.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "platform/data/client_dataset.h"

namespace {

constexpr int kOperations = 10000;
// Sizes passed as Arg must be multiples of this and at least 10: below 10 the slip count is 0 and
// the modulo by it divides by zero.
constexpr int kLinesPerSlip = 10;

// Size matters here just for the String field; numeric fields keep the default of 0.
zx::FieldDef def(const char* name, zx::FieldType type, int size = 0) {
    zx::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    return d;
}

// Contracts repeat across slips, so one alone never identifies a slip: slip 8 gives "c-2" (8 % 3),
// slip 14 gives "c-1" because it divides by 7. The lower-case "c" is deliberate data for the
// case-insensitive searches below.
QString contract(int slip) {
    return QStringLiteral("c-%1").arg(slip % 7 == 0 ? 1 : slip % 3);
}

// Lines of slips: kLinesPerSlip lines per company, employee and contract.
std::unique_ptr<zx::ClientDataSet> makeLines(int records) {
    // With records of 0 the loop is skipped and the result is an empty set with the same four
    // fields, which the slip run starts from.
    auto set = std::make_unique<zx::ClientDataSet>();
    set->addField(def("COD_EMPR", zx::FieldType::SmallInt));
    set->addField(def("COD_EMPL", zx::FieldType::Float));
    set->addField(def("NRO_CONT", zx::FieldType::String, 12));
    set->addField(def("VAL_ACUMD", zx::FieldType::Float));
    set->createDataSet();
    zx::Field& empr = set->field(0);
    zx::Field& empl = set->field(1);
    zx::Field& cont = set->field(2);
    zx::Field& val = set->field(3);
    for (int i = 0; i < records; ++i) {
        // Integer division groups the rows: i from 0 to 9 is slip 0, 10 to 19 slip 1. The employee
        // number 1000 + slip makes each slip's key unique.
        const int slip = i / kLinesPerSlip;
        set->insert();
        empr.setAsInteger(1 + slip % 2);
        empl.setAsFloat(1000 + slip);
        cont.setAsString(contract(slip));
        val.setAsFloat(i);
        set->post();
    }
    return set;
}

// Slip 8 gives COD_EMPR = 1, COD_EMPL =1008 and NRO_CONT ='C-2'. The contract is upper-cased while
// the rows hold "c-2", so the text selects rows only with FilterCaseInsensitive set.
QString slipFilter(int slip) {
    return QStringLiteral("COD_EMPR = %1 AND COD_EMPL =%2 AND NRO_CONT ='%3'")
        .arg(1 + slip % 2)
        .arg(1000 + slip)
        .arg(contract(slip).toUpper());
}

void BM_SlipFilterWithCount(benchmark::State& state) {
    const int records = int(state.range(0));
    auto lines = makeLines(records);
    const int slips = records / kLinesPerSlip;
    QStringList texts;
    for (int i = 0; i < kOperations; ++i) {
        // The stride 7919 is prime and shares no factor with 100, 1000 or 10,000 slips, so every
        // slip is visited before one repeats, in scattered order. The texts are built before the
        // timed loop, leaving just the filter change and the count in the figure.
        texts << slipFilter(int((qint64(i) * 7919) % slips));
    }
    qint64 total = 0;
    for (auto _ : state) {
        for (const QString& text : texts) {
            // Filtering is off while options and text change, so the pair takes effect together
            // when it is switched on again.
            lines->setFiltered(false);
            lines->setFilterOptions(zx::FilterCaseInsensitive);
            lines->setFilter(text);
            lines->setFiltered(true);
            total += lines->recordCount();
        }
    }
    // Each filter must leave exactly the ten lines of its slip, 100,000 per iteration; a filter
    // that selects too few or too many ends in an error instead of a figure.
    if (total != qint64(state.iterations()) * kOperations * kLinesPerSlip) {
        state.SkipWithError("filter selected the wrong lines");
    }
    // Rate and invert together turn the operation count into seconds per operation: 10,000 changes
    // in 0.05 s show as 5 us.
    state.counters["per_change"] =
        benchmark::Counter(double(state.iterations()) * kOperations,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Unlike the counting variant, this one reads every selected line and builds the filter text
// inside the timed loop, so its figure includes both.
void BM_SlipFilterWithWalk(benchmark::State& state) {
    const int records = int(state.range(0));
    auto lines = makeLines(records);
    const int slips = records / kLinesPerSlip;
    zx::Field& val = lines->field(3);
    double sum = 0;
    int slip = 0;
    for (auto _ : state) {
        for (int i = 0; i < kOperations; ++i) {
            // The slip carries over between iterations, so each one goes on along the stride
            // instead of starting again at the same slip.
            slip = int((qint64(slip) + 7919) % slips);
            lines->setFiltered(false);
            lines->setFilterOptions(zx::FilterCaseInsensitive);
            lines->setFilter(slipFilter(slip));
            lines->setFiltered(true);
            for (lines->first(); !lines->eof(); lines->next()) {
                sum += val.asFloat();
            }
        }
    }
    // The sum is not used otherwise; this keeps the compiler from dropping the reads that produce
    // it.
    benchmark::DoNotOptimize(sum);
    state.counters["per_change"] =
        benchmark::Counter(double(state.iterations()) * kOperations,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RepeatedLocate(benchmark::State& state) {
    const int records = int(state.range(0));
    auto lines = makeLines(records);
    const int slips = records / kLinesPerSlip;
    std::vector<zx::Value> keys;
    for (int i = 0; i < kOperations; ++i) {
        const int slip = int((qint64(i) * 7919) % slips);
        // Values stand in the order of the field names given to locate: company, employee,
        // contract. The upper-case contract again needs the case-insensitive option to match.
        keys.push_back(
            QList<zx::Value>{1 + slip % 2, double(1000 + slip), contract(slip).toUpper()});
    }
    int found = 0;
    for (auto _ : state) {
        for (const zx::Value& key : keys) {
            found += lines->locate(QStringLiteral("COD_EMPR;COD_EMPL;NRO_CONT"), key,
                                   zx::LocateCaseInsensitive);
        }
    }
    // Every key belongs to an existing slip, so each locate must succeed and add one.
    if (found != int(state.iterations()) * kOperations) {
        state.SkipWithError("locate missed");
    }
    state.counters["per_locate"] =
        benchmark::Counter(double(state.iterations()) * kOperations,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole writing pattern of a slip run: search the slip, insert it when
// new, insert the line at the current position under the slip filter.
void BM_SlipPreparation(benchmark::State& state) {
    // One iteration handles this many rows rather than kOperations, hence the cost is given per
    // row and stays comparable between sizes.
    const int records = int(state.range(0));
    for (auto _ : state) {
        auto slips = makeLines(0);
        auto lines = makeLines(0);
        // The only place that sets the filter of the lines: moving to a slip restricts them to
        // that slip's key, and the loop below relies on it.
        slips->afterScroll = [&](zx::Dataset& ds) {
            // A row whose employee is not yet filled in gives no usable key, so the filter stays
            // as it was.
            if (!(ds.field(1).asFloat() > 0)) {
                return;
            }
            lines->setFiltered(false);
            lines->setFilterOptions(zx::FilterCaseInsensitive);
            lines->setFilter(QStringLiteral("COD_EMPR = ") + ds.field(0).asString() +
                             QStringLiteral(" AND COD_EMPL =") + ds.field(1).asString() +
                             QStringLiteral(" AND NRO_CONT ='") + ds.field(2).asString() +
                             QLatin1Char('\''));
            lines->setFiltered(true);
        };
        for (int i = 0; i < records; ++i) {
            const int slip = i / kLinesPerSlip;
            const QList<zx::Value> key{1 + slip % 2, double(1000 + slip), contract(slip)};
            // For ten lines a slip, the first misses and inserts the slip, the other nine find it.
            if (!slips->locate(QStringLiteral("COD_EMPR;COD_EMPL;NRO_CONT"), key,
                               zx::LocateCaseInsensitive)) {
                slips->insert();
                for (int f = 0; f < 3; ++f) {
                    slips->field(f).setValue(key[f]);
                }
                slips->post();
            }
            lines->insert();
            for (int f = 0; f < 3; ++f) {
                lines->field(f).setValue(key[f]);
            }
            lines->field(3).setAsFloat(i);
            lines->post();
        }
        // A missed locate would insert a slip twice and raise this count; 1000 rows must end with
        // 100 slips.
        if (slips->recordCount() != records / kLinesPerSlip) {
            state.SkipWithError("wrong number of slips");
        }
    }
    state.counters["per_row"] =
        benchmark::Counter(double(state.iterations()) * records,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// From the first size to the last the set grows a hundredfold while the operations per iteration
// stay at 10,000, so the times can be compared directly.
BENCHMARK(BM_SlipFilterWithCount)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlipFilterWithWalk)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepeatedLocate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlipPreparation)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
