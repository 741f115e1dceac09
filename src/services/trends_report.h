#pragma once
// The "Tendances" section on paper: one A4 landscape page with the four
// charts (costs, breakdowns and MTTR, preventive share, downtime), the period
// and the day it was made. Drawn with QPainter onto a QPdfWriter, so that the
// charts stay sharp at any zoom and their texts can be searched; built off
// the GUI thread. Nothing here writes a file.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

#include <qcoro/qcorotask.h>

namespace trends_report {

// The series' colours (the caller gives the light look's: paper is white).
struct Colors {
  QRgb preventive = 0;
  QRgb corrective = 0;
  QRgb breakdowns = 0;
  QRgb repairTime = 0;
  QRgb downtime = 0;
};

// Everything the page shows, as the section shows it.
struct Content {
  QString title;       // "Tendances de maintenance", or with the machine's name
  QString periodText;  // "De janvier 2026 à décembre 2026"
  QDate day;           // printed as "Édité le 15/12/2026"
  QStringList months;  // axis labels, oldest first

  QString costTitle, costFigure;
  QList<double> preventiveCosts, correctiveCosts;

  QString breakdownTitle, breakdownFigure;
  QList<double> breakdowns;
  QList<double> mttrHours;  // negative: no repair that month

  QString shareTitle, shareFigure;
  double preventiveTotal = 0.0;
  double correctiveTotal = 0.0;

  QString downtimeTitle, downtimeFigure;
  // Bars of the downtime chart, in hours: one per machine (horizontal, first
  // on top) or one per month (vertical).
  QStringList downtimeLabels;
  QList<double> downtimeHours;
  bool downtimeByMonth = false;

  QString emptyText;  // shown in a chart with nothing to draw
  Colors colors;
};

// The page as PDF bytes, on the calling thread (any thread).
QByteArray render(const Content& content);

// The same on a worker thread of its own; fails (std::runtime_error) when
// the page cannot be made.
QCoro::Task<QByteArray> generate(Content content);

// "tendances_2026-12-15.pdf"
QString documentName(QDate day);

}  // namespace trends_report
