// The main of the benchmarks that need no windows.
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include "core/context/TGlobe.h"
#include "core/util/MemoryTuning.h"

int main(int argc, char **argv)
{
    KeepLargeBlocksInHeap();  // as the program does
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TGlobe::Destroy();
    return 0;
}
