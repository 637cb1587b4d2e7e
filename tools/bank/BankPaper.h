#pragma once

#include <QString>

#include "core/assembly/TPaperConditions.h"

// Papers of a bank as the program builds them, for export: a chapter as a
// stand-alone worksheet, or a simulated exam.
class BankPaper
{
public:
    // Builds the program's context on the bank and the Menu folder (the page
    // refers to its style sheet and pictures there) for the object's lifetime.
    BankPaper(const QString &bankFile, const QString &menuPath);
    ~BankPaper();
    BankPaper(const BankPaper &) = delete;
    BankPaper &operator=(const BankPaper &) = delete;

    QString ChapterPage(int cptID) const;
    QString ExamPage(const TSimulateExamRec &settings) const;

    // "STYLEID:COUNT[,STYLEID:COUNT...]" and a range code 1..5 as exam
    // settings; raises BankError for text it cannot read.
    static TSimulateExamRec ExamSettings(const QString &styleCounts, int testRange);
};
