#pragma once
// The generations browser's landscape report: the person's children, then the ancestor chart
// of the fifteen boxes drawn in the summary band.
// Formerly KusakReport.
#include "family/kinship/KusakTree.h"
#include "reports/Report.h"

class Dataset;

// children may be closed (no person chosen yet): the chart is printed alone.
rpt::Report KusakReport(Dataset& children, const KusakResult& boxes);
