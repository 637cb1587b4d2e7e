#pragma once

class THtmlView;

// Enlarges or reduces every font size of a page by steps of 1.25 and 0.8,
// at most five steps up and three down from the page as it was shown.
class TFontStepper
{
public:
    void Reset() { m_step = 0; }
    int Step() const { return m_step; }
    // Tells the user when the limit is reached; else scales the page.
    void Enlarge(THtmlView &view);
    void Reduce(THtmlView &view);

private:
    int m_step = 0;
};
