-- Reference rows of the demo target database: enough for a full run with
-- valid ordinary and cheque documents and one document for each rejection.

INSERT INTO PAYTYPECLS (ID, NAME) VALUES (1, 'электронно');
INSERT INTO PAYTYPECLS (ID, NAME) VALUES (2, 'почтой');

INSERT INTO OPERATIONTYPECLS (ID, NAME) VALUES (1, 'Платежное поручение');
INSERT INTO OPERATIONTYPECLS (ID, NAME) VALUES (2, 'Чек');
INSERT INTO OPERATIONTYPECLS (ID, NAME) VALUES (3, 'Мемориальный ордер');

INSERT INTO BUHPAYMENTCLS (ID, NAME) VALUES (5, 'Оплата с текущего счета расходов учреждений');

-- Program 30: constant 16 is the FUID of the cheque destination account,
-- constant 7 the budget level carried into every appended row.
INSERT INTO FUINTCONST (PROGINDEX, CONSTINDEX, CONSTVALUE) VALUES (30, 16, 7001);
INSERT INTO FUINTCONST (PROGINDEX, CONSTINDEX, CONSTVALUE) VALUES (30, 7, 2);

INSERT INTO ORGANIZATION (ID, INN, NAME) VALUES (1, '7701000001', 'УФК по г. Москве');
INSERT INTO ORGANIZATION (ID, INN, NAME) VALUES (2, '7702000002', 'ООО "Ромашка"');
INSERT INTO ORGANIZATION (ID, INN, NAME) VALUES (3, '7703000003', 'ГБОУ Школа № 1');

INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME, FUID) VALUES (10, 1, '40101810800000010041', NULL);
INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME, FUID) VALUES (20, 2, '40702810900000000001', NULL);
INSERT INTO ORGACCOUNT (ID, ORGANIZATION, NAME, FUID) VALUES (30, 3, '40603810000000000003', 7001);

INSERT INTO FACIALACCCLS (ID, NAME, CODE, ORGANIZATION, KIND, FINTYPE, STEWARD)
  VALUES (100, 'ГБОУ Школа № 1', '03731000001', 3, 1, 2, 801);
INSERT INTO FACIALACCCLS (ID, NAME, CODE, ORGANIZATION, KIND, FINTYPE, STEWARD)
  VALUES (101, 'ГБОУ Школа № 1, внебюджет', '03731000002', 3, 1, 3, 801);

INSERT INTO KVR (ID, NAME) VALUES (111, 'Фонд оплаты труда учреждений');
INSERT INTO KVR (ID, NAME) VALUES (244, 'Прочая закупка товаров, работ и услуг');
INSERT INTO KESR (ID, NAME) VALUES (211, 'Заработная плата');
INSERT INTO KESR (ID, NAME) VALUES (226, 'Прочие работы, услуги');
INSERT INTO KVSR (ID, NAME) VALUES (801, 'Департамент образования');
INSERT INTO KCSR (ID, NAME) VALUES (4219900, 'Обеспечение деятельности школ');
INSERT INTO KFSR (ID, NAME) VALUES (702, 'Общее образование');

-- What the target already holds: the next run's IDs start above these.
INSERT INTO FACIALFINCAPTION (ID, DOCNUMBER, SUMMA) VALUES (500, '1', 100);
INSERT INTO FACIALFINDETAIL (ID, CAPTIONID, SUMMA) VALUES (900, 500, 100);
