-- Tables of an empty loan-debtor database on the division's SQL server.
-- Run once in the new database (sqlcmd -d <database> -i create_database.sql),
-- then add users to TLDR_User. Text columns are Unicode so Thai is kept
-- whatever the server's code page; the database's default collation should be
-- a Thai, case-insensitive one (for example Thai_CI_AS), as the program's
-- comparisons of names and codes rely on it.

CREATE TABLE TLDR_Version (
  Version_NO nvarchar(10) NULL
);

CREATE TABLE TLDR_User (
  UserName nvarchar(50) NULL,
  password nvarchar(20) NULL,
  User_status nvarchar(1) NULL,
  Profit_code nvarchar(10) NULL,
  Fact_code nvarchar(2) NULL,
  Dept_Code nvarchar(6) NULL,
  Job_Code nvarchar(1) NULL,
  section int NULL,
  U_Surname nvarchar(50) NULL,
  U_F_Name nvarchar(100) NULL,
  U_L_Name nvarchar(100) NULL
);
CREATE INDEX ix_user_name ON TLDR_User (UserName);

CREATE TABLE TLDR_Factcode (
  Profit_code nvarchar(10) NOT NULL,
  Fact_code nvarchar(2) NOT NULL,
  Fact_name nvarchar(100) NULL,
  CONSTRAINT pk_factcode PRIMARY KEY (Profit_code, Fact_code)
);

CREATE TABLE TLDR_DeptCode (
  Profit_code nvarchar(10) NOT NULL,
  Dept_Code nvarchar(6) NOT NULL,
  Fact_code nvarchar(2) NULL,
  Dept_Name nvarchar(100) NULL,
  Dept_status nvarchar(1) NULL,
  Vendor_ID nvarchar(6) NULL,
  CONSTRAINT pk_deptcode PRIMARY KEY (Profit_code, Dept_Code)
);
CREATE INDEX ix_dept_fact ON TLDR_DeptCode (Fact_code);
CREATE INDEX ix_dept_vendor ON TLDR_DeptCode (Vendor_ID);

CREATE TABLE TLD_Main_LoanDebtor (
  Profit_code nvarchar(10) NOT NULL,
  Contract_id nvarchar(7) NOT NULL,
  order_no int NULL,
  date_entry nvarchar(10) NULL,
  Fact_code nvarchar(2) NULL,
  Dept_Code nvarchar(6) NULL,
  loan_date date NULL,
  success_date date NULL,
  NoDate_loan int NULL,
  loan_due_date date NULL,
  loan_due_Extend_date date NULL,
  Important_doc nvarchar(22) NULL,
  loan_object nvarchar(200) NULL,
  loan_emp_name nvarchar(90) NULL,
  loan_money money NULL,
  song_chai_money money NULL,
  loan_deega_money money NULL,
  loan_deega_date nvarchar(10) NULL,
  remark2 nvarchar(150) NULL,
  User_Entry nvarchar(50) NULL,
  Book_No nvarchar(30) NULL,
  Receive_No nvarchar(20) NULL,
  Organized_date nvarchar(10) NULL,
  Debt_number nvarchar(30) NULL,
  Extend_time nvarchar(50) NULL,
  Extend_time2 nvarchar(50) NULL,
  Extend_time3 nvarchar(50) NULL,
  CONSTRAINT pk_loandebtor PRIMARY KEY (Profit_code, Contract_id)
);
CREATE INDEX ix_loan_contract ON TLD_Main_LoanDebtor (Contract_id);
CREATE INDEX ix_loan_dept ON TLD_Main_LoanDebtor (Dept_Code);
CREATE INDEX ix_loan_fact ON TLD_Main_LoanDebtor (Fact_code);
CREATE INDEX ix_loan_date ON TLD_Main_LoanDebtor (loan_date);

CREATE TABLE TLD_Received (
  Profit_code nvarchar(10) NOT NULL,
  Contract_id nvarchar(7) NOT NULL,
  Order_no int NOT NULL,
  Date_Received nvarchar(10) NULL,
  Received_Doc_Type nvarchar(1) NULL,
  Received_Doc_Type_Date nvarchar(10) NULL,
  Received_Doc_no nvarchar(30) NULL,
  Received_Deega nvarchar(5) NULL,
  Amount_received money NULL,
  Doc_type nvarchar(20) NULL,
  Received_JV_Doc nvarchar(10) NULL,
  Received_detail nvarchar(120) NULL,
  User_Entry nvarchar(50) NULL,
  Date_Entry nvarchar(10) NULL,
  CONSTRAINT pk_received PRIMARY KEY (Profit_code, Contract_id, Order_no)
);
CREATE INDEX ix_received_contract ON TLD_Received (Contract_id);
CREATE INDEX ix_received_dated ON TLD_Received (Profit_code, Contract_id, Order_no, Date_Received, Received_Doc_Type, Amount_received);

CREATE TABLE TLD_Deega (
  Profit_code nvarchar(10) NOT NULL,
  Contract_id nvarchar(7) NOT NULL,
  DeegaOrder_no int NOT NULL,
  Deega_Date nvarchar(20) NULL,
  Fund_type nvarchar(50) NULL,
  Deega_Money money NULL,
  CONSTRAINT pk_deega PRIMARY KEY (Profit_code, Contract_id, DeegaOrder_no)
);
CREATE INDEX ix_deega_contract ON TLD_Deega (Contract_id);

CREATE TABLE TLD_MainInspction (
  Profit_code nvarchar(10) NOT NULL,
  Contract_id nvarchar(7) NOT NULL,
  Inspecttion_Order_no int NOT NULL,
  FN_Receip_Date nvarchar(10) NULL,
  Document_no nvarchar(50) NULL,
  Berg_Money money NULL,
  Last_Status nvarchar(50) NULL,
  User_entry_MainInspec nvarchar(50) NULL,
  date_entry_mainInspec nvarchar(10) NULL,
  Inspection_status nvarchar(1) NULL,
  Job_Code_Entnry nvarchar(1) NULL,
  CONSTRAINT pk_maininspction PRIMARY KEY (Profit_code, Contract_id, Inspecttion_Order_no)
);
CREATE INDEX ix_inspection_contract ON TLD_MainInspction (Contract_id);
CREATE INDEX ix_inspection_open ON TLD_MainInspction (Profit_code, Contract_id, Inspecttion_Order_no, Inspection_status, Last_Status, Job_Code_Entnry, Berg_Money);

CREATE TABLE TLD_Inspction_Detail (
  Profit_code nvarchar(10) NOT NULL,
  Contract_id nvarchar(7) NOT NULL,
  Inspecttion_Order_no int NOT NULL,
  Inspecttion_detail_no int NOT NULL,
  inspec_datail_date nvarchar(10) NULL,
  inspec_status nvarchar(50) NULL,
  inspec_remark nvarchar(150) NULL,
  date_entry_inspec_detail nvarchar(10) NULL,
  user_entry_inspec_detail nvarchar(50) NULL,
  CONSTRAINT pk_inspction_detail PRIMARY KEY (Profit_code, Contract_id, Inspecttion_Order_no, Inspecttion_detail_no)
);
CREATE INDEX ix_inspection_detail_contract ON TLD_Inspction_Detail (Contract_id);

CREATE TABLE TLDR_inspec_status (
  Profit_code nvarchar(10) NULL,
  inspec_status nvarchar(50) NULL
);

CREATE TABLE TLDR_Delete_MainLoan_log (
  Profit_code nvarchar(10) NULL,
  Contract_id nvarchar(7) NULL,
  date_entry nvarchar(10) NULL,
  Dept_Code nvarchar(6) NULL,
  loan_date nvarchar(10) NULL,
  success_date nvarchar(10) NULL,
  NoDate_loan int NULL,
  loan_due_date nvarchar(10) NULL,
  loan_object nvarchar(200) NULL,
  loan_emp_name nvarchar(90) NULL,
  loan_money money NULL,
  User_Entry nvarchar(50) NULL,
  User_Delete nvarchar(50) NULL,
  Delete_Date nvarchar(10) NULL,
  Delete_Time nvarchar(8) NULL
);

INSERT INTO TLDR_Version (Version_NO) VALUES (N'13.0');
INSERT INTO TLDR_inspec_status (Profit_code, inspec_status) VALUES
  (N'01', N'รอตรวจสอบ'), (N'01', N'กำลังตรวจสอบ'), (N'01', N'ส่งคืนแก้ไข'), (N'01', N'ตรวจสอบแล้ว'), (N'01', N'ส่งฝ่ายบัญชี');
