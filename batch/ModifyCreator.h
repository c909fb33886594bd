#pragma once
#include "batch/BatchWorker.h"

// Creator codes: every file of the work list gets the creator MyCreator (four
// NUL bytes when it is empty); its type and everything else stay. Started by
// ZuvuroInterface::MakeChangeCreator.
class ModifyCreator : public BatchWorker {
  public:
    // The name the command table and the starters know the worker by.
    static constexpr char WorkerName[] = "ModifyCreator";

    QString MyCreator;

    // The code as it is stored: empty for four NULs, else the first four
    // characters, a shorter code filled with blanks (as the original system
    // pads its codes).
    static QString StoredCode(const QString &code);

  protected:
    void Event_Run() override;
    static QString EventTitle();
    static QString EventDescription();
};
