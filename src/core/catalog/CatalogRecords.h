#pragma once

#include <QList>
#include <QString>

// Rows of the catalogue and of the question lists (search, favourites).

struct TTestSourceRec
{
    int SrcID = 0;
    QString Source;
};
using TTestSourceArr = QList<TTestSourceRec>;

struct TTestSubjectRec
{
    int SbjID = 0;
    QString Subject;
    int SortID = 0;  // filled only in the subject cache
};
using TTestSubjectArr = QList<TTestSubjectRec>;

struct TTestChapterRec
{
    int CptID = 0;
    QString Chapter;
    int TestedNum = 0;
};
using TTestChapterArr = QList<TTestChapterRec>;

// A chapter with its subject, names trimmed (the review's lists and grid).
struct TChapterOfSubjectRec
{
    int CptID = 0;
    int SbjID = 0;
    QString Subject;
    QString Chapter;
};
using TChapterOfSubjectArr = QList<TChapterOfSubjectRec>;

// One listed question of a search or favourites page.
struct TFavTestRec
{
    int RowNo = 0;  // running number over all pages, from 1
    int AllTestID = 0;
    QString MainTitle;
    int StyleID = 0;
    QString StyleName;
};
using TFavTestArr = QList<TFavTestRec>;

// Possible and gained points of one question over its replies.
struct TAllTestIDScoreRec
{
    int AllTestID = 0;
    double Score = 0;
    double UserScore = 0;
};
using TAllTestIDScoreArr = QList<TAllTestIDScoreRec>;
