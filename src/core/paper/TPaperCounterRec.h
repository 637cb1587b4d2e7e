#pragma once

// The numbers that run through one paper; the assembler owns them and hands
// them to every generator in turn.
struct TPaperCounterRec
{
    int StyleNo = 1;  // next style heading, written in Chinese numerals
    int TestNo = 1;   // next question; runs on across style sections
    int StyleID = 0;  // style of the section being generated
};
