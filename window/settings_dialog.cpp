/*
 * Builds the settings form and moves values between its fields, a database check and the settings
 * file. The constructor fills the widgets from the settings it is given, and Entered turns the
 * fields back into a Settings value, which both CheckConnection and Save use, so what is checked
 * is what would be saved. Changes to the folder field refresh the line about the exchange files.
 * Save alone accepts the dialog, and only after the file has been written; the caller then reads
 * the result through Saved.
 */
#include "window/settings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <string>
#include <system_error>

#include "base/failure.h"
#include "exchange/exchange_tables.h"
#include "platform/utf8_path.h"
#include "presentation/error_text.h"
#include "startup/exchange_and_target.h"
#include "startup/settings_saving.h"

namespace paytrans {

namespace {

QString FromPath(const std::filesystem::path& path) { return QString::fromStdString(Utf8FromPath(path)); }
std::filesystem::path ToPath(const QString& text) { return PathFromUtf8(text.toStdString()); }

// The text of a field without the blanks a settings file would drop.
std::string Trimmed(const QLineEdit& field) { return field.text().trimmed().toStdString(); }

QLabel* WrappingLabel(const QString& objectName, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(objectName);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A field with its button beside it.
QWidget* WithButton(QLineEdit* field, QPushButton* button, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The stretch factor of 1 gives the field all spare width, while the button keeps its own size.
  layout->addWidget(field, 1);
  layout->addWidget(button);
  return row;
}

}  // namespace

// The password field is created empty even when `current` holds a password, so a stored one is
// never put on screen. `file` is moved from in the initializer list; the body must use file_
// instead.
SettingsDialog::SettingsDialog(const Settings& current, bool passwordStored, std::filesystem::path file,
                               QWidget* parent)
    : QDialog(parent),
      current_(current),
      passwordStored_(passwordStored),
      file_(std::move(file)),
      folder_(new QLineEdit(FromPath(current.exchangeFolder), this)),
      exchangeFiles_(WrappingLabel(QStringLiteral("ExchangeFiles"), this)),
      database_(new QLineEdit(QString::fromStdString(current.server), this)),
      user_(new QLineEdit(QString::fromStdString(current.user), this)),
      password_(new QLineEdit(this)),
      keepPassword_(new QCheckBox(tr("&Keep the password in the settings file"), this)),
      connectionResult_(WrappingLabel(QStringLiteral("ConnectionResult"), this)),
      problem_(WrappingLabel(QStringLiteral("Problem"), this)) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(tr("paytrans settings"));
  setMinimumWidth(560);
  folder_->setObjectName(QStringLiteral("ExchangeFolder"));
  database_->setObjectName(QStringLiteral("Database"));
  database_->setPlaceholderText(tr("file, or host:path"));
  user_->setObjectName(QStringLiteral("User"));
  password_->setObjectName(QStringLiteral("Password"));
  password_->setEchoMode(QLineEdit::Password);
  if (passwordStored_) password_->setPlaceholderText(tr("unchanged when left empty"));
  keepPassword_->setObjectName(QStringLiteral("KeepPassword"));
  // Unchecked only when settings were stored without a password, so that saving them again does
  // not start keeping one unasked. A first start, with passwordStored_ false, begins checked.
  keepPassword_->setChecked(!passwordStored_ || !current.password.empty());
  problem_->setStyleSheet(QStringLiteral("color: #b00000"));

  auto* chooseFolder = new QPushButton(tr("C&hoose..."), this);
  chooseFolder->setObjectName(QStringLiteral("ChooseFolder"));
  auto* chooseDatabase = new QPushButton(tr("Ch&oose file..."), this);
  chooseDatabase->setObjectName(QStringLiteral("ChooseDatabase"));
  auto* check = new QPushButton(tr("&Check connection"), this);
  check->setObjectName(QStringLiteral("CheckConnection"));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* save = buttons->addButton(tr("&Save"), QDialogButtonBox::AcceptRole);
  save->setObjectName(QStringLiteral("Save"));
  save->setDefault(true);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("Cancel"));

  // The form gets its parent when it is added to the window's layout below.
  auto* form = new QFormLayout;
  // A row's Alt key gives its field the focus, also beside a button.
  const auto addFieldRow = [form, this](const QString& label, QLineEdit* field, QPushButton* button) {
    QWidget* row = WithButton(field, button, this);
    form->addRow(label, row);
    // addRow makes the whole row widget the label's buddy, and that plain container takes no
    // typing. Pointing the buddy at the field makes Alt+E, for example, land in the exchange
    // folder.
    if (auto* title = qobject_cast<QLabel*>(form->labelForField(row))) title->setBuddy(field);
  };
  addFieldRow(tr("&Exchange folder:"), folder_, chooseFolder);
  form->addRow(QString(), exchangeFiles_);
  addFieldRow(tr("&Database:"), database_, chooseDatabase);
  auto* databaseHint = WrappingLabel(QStringLiteral("DatabaseHint"), this);
  databaseHint->setText(
      tr("A database file on this computer, or a database server: host:path, or "
         "host/port:path with a port (for example server:/var/lib/firebird/tolm.fdb)."));
  form->addRow(QString(), databaseHint);
  form->addRow(tr("&User:"), user_);
  form->addRow(tr("&Password:"), password_);
  form->addRow(QString(), keepPassword_);
  auto* keepHint = WrappingLabel(QStringLiteral("KeepPasswordHint"), this);
  keepHint->setText(
      tr("Only you can read the settings file. A password it does not keep is asked for at each "
         "start."));
  form->addRow(QString(), keepHint);
  // The button stands in the label column, so its result appears beside it.
  form->addRow(check, connectionResult_);
  auto* fileLabel = WrappingLabel(QStringLiteral("SettingsFile"), this);
  fileLabel->setText(tr("Saved in %1").arg(FromPath(file_)));

  // The labels an action rewrites keep their room, so that the fields and
  // buttons stay where they are under the mouse: two lines for what the
  // folder holds and for a problem, three for the connection's result.
  const int line = fontMetrics().lineSpacing();
  // Fixed, since this text changes while the user types: with a line spacing of 17 pixels the
  // label stays 34 high, whichever message it shows.
  exchangeFiles_->setFixedHeight(2 * line);
  exchangeFiles_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Only a minimum, because the text of a database error may need more than three lines; the label
  // can then grow.
  connectionResult_->setMinimumHeight(3 * line);
  connectionResult_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  problem_->setMinimumHeight(2 * line);
  problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(fileLabel);
  layout->addWidget(problem_);
  layout->addWidget(buttons);

  connect(chooseFolder, &QPushButton::clicked, this, &SettingsDialog::ChooseFolder);
  connect(chooseDatabase, &QPushButton::clicked, this, &SettingsDialog::ChooseDatabase);
  // textChanged also fires for setText, so a folder picked in ChooseFolder updates the line
  // without a call of its own.
  connect(folder_, &QLineEdit::textChanged, this, &SettingsDialog::ShowExchangeFiles);
  connect(check, &QPushButton::clicked, this, &SettingsDialog::CheckConnection);
  // Save is connected to the button itself, and the button box's accepted signal is left
  // unconnected, so a failed save cannot close the window.
  connect(save, &QPushButton::clicked, this, &SettingsDialog::Save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The folder's initial text was set before the connection was made, so the first message has to
  // be asked for here.
  ShowExchangeFiles();
}

void SettingsDialog::ChooseFolder() {
  const QString chosen = QFileDialog::getExistingDirectory(this, tr("Exchange folder"), folder_->text());
  // A cancelled file dialog returns an empty string, which must not wipe the folder already
  // entered.
  if (!chosen.isEmpty()) folder_->setText(chosen);
}

void SettingsDialog::ChooseDatabase() {
  // A colon marks a server address, which is no place to open a local file dialog:
  // server:/data/a.fdb gives no starting point, /data/a.fdb opens at that file.
  const QString start = database_->text().contains(QLatin1Char(':')) ? QString() : database_->text();
  const QString chosen = QFileDialog::getOpenFileName(this, tr("Database file"), start,
                                                      tr("Databases (*.fdb *.FDB *.gdb *.GDB);;All files (*)"));
  if (!chosen.isEmpty()) database_->setText(chosen);
}

// Runs at every keystroke, so half-typed paths are normal input. The file system calls take an
// error_code and therefore report a failed lookup as false instead of throwing; the code itself is
// never read.
void SettingsDialog::ShowExchangeFiles() {
  const std::filesystem::path folder = ToPath(folder_->text().trimmed());
  std::error_code error;
  if (folder.empty()) {
    exchangeFiles_->setText(tr("Choose the folder that holds caption.DBF and detail.DBF."));
    return;
  }
  if (!std::filesystem::is_directory(folder, error)) {
    exchangeFiles_->setText(tr("There is no such folder."));
    return;
  }
  const bool caption = std::filesystem::is_regular_file(FindExchangeFile(folder, ExchangeTables::kCaptionFile), error);
  const bool detail = std::filesystem::is_regular_file(FindExchangeFile(folder, ExchangeTables::kDetailFile), error);
  if (caption && detail)
    exchangeFiles_->setText(tr("caption.DBF and detail.DBF are there."));
  else if (caption || detail)
    exchangeFiles_->setText(tr("Only %1 is there; %2 is missing.")
                                .arg(caption ? QStringLiteral("caption.DBF") : QStringLiteral("detail.DBF"),
                                     caption ? QStringLiteral("detail.DBF") : QStringLiteral("caption.DBF")));
  else
    exchangeFiles_->setText(tr("Neither caption.DBF nor detail.DBF is there yet."));
}

// Starts from current_, so settings without a field here pass through unchanged. An empty password
// field has two meanings: with passwordStored_ the password in current_ stays, without it the
// password becomes empty.
Settings SettingsDialog::Entered() const {
  Settings entered = current_;
  entered.exchangeFolder = ToPath(folder_->text().trimmed());
  entered.server = Trimmed(*database_);
  entered.user = Trimmed(*user_);
  // The password is taken as typed: its blanks may be part of it.
  if (!password_->text().isEmpty() || !passwordStored_) entered.password = password_->text().toStdString();
  entered.file = file_;
  return entered;
}

// Runs on the window's own thread, so the window does not respond until the attempt ends. It saves
// nothing, and Save does not depend on its outcome.
void SettingsDialog::CheckConnection() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The return value is dropped; what counts is whether the call throws.
    ExchangeAndTarget::CheckedTarget(Entered());
    connectionResult_->setText(tr("The connection works: the database has every table paytrans needs."));
  } catch (const std::exception& failure) {
    connectionResult_->setText(QString::fromStdString(LocalizedMessage(failure)));
  }
  // Stands after the catch so that success and a reported failure both undo the override; Qt
  // stacks override cursors, and each one set needs its own restore.
  QApplication::restoreOverrideCursor();
}

// The fields are read once, so the values written to the file and those handed to the caller are
// the same.
void SettingsDialog::Save() {
  const Settings entered = Entered();
  const bool keep = keepPassword_->isChecked();
  try {
    SaveSettings(entered, keep, file_);
  } catch (const Failure& failure) {
    problem_->setText(QString::fromStdString(failure.Text().Localized()));
    return;
  }
  // Must come before accept(), which ends exec() and lets the caller read Saved(). The password
  // stays in saved_ even when `keep` is false, so this start can still use it.
  saved_ = entered;
  accept();
}

}  // namespace paytrans
