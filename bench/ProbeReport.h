// One run of a probe in the real client until the probe prints its report.
#pragma once

#include "ClientRun.h"

#include <QByteArray>
#include <QMap>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace ProbeReport {

// Starts the client of the edition on the scenario with the probe, waits for
// the report line and ends the client. The report's values go to the readings
// and to the benchmark's counters; false (the state told why) when there was
// none.
inline bool Run(benchmark::State &state, ClientRun::Edition edition,
                const QByteArray &scenario, const char *probe,
                const QByteArray &reportPrefix, int timeoutMs,
                QMap<QByteArray, double> *readings,
                const QMap<QString, QString> &environment = {}) {
  ClientRun::Client client(edition, scenario, probe, environment);
  if (!client.Started()) {
    state.SkipWithError("the probe program did not start");
    return false;
  }
  const QByteArray report = client.WaitForLine(reportPrefix, timeoutMs);
  int code = 0;
  client.Terminate(10000, &code);
  if (report.isEmpty()) {
    std::fprintf(stderr, "%s\n", client.Errors().right(4000).constData());
    state.SkipWithError("no report from the probe");
    return false;
  }
  *readings = ClientRun::Client::Values(report);
  for (auto it = readings->cbegin(); it != readings->cend(); ++it)
    state.counters[it.key().toStdString()] = it.value();
  return true;
}

} // namespace ProbeReport
