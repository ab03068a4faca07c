#pragma once
#include <QIcon>
#include <QImage>
#include <QVector>

// The shared icon list: 22 icons of 20 × 20 (1–6 page titles, 10 and 11 tree
// items, 17 submit, 21 multiple-choice confirm); drawn rather than shipped.
QVector<QIcon> MakeImageList();
// 32 × 32 marks for a right and a wrong answer.
QImage RightMark();
QImage WrongMark();
